import type { FormEvent, ReactNode } from 'react';

/** A titled part of a master's form, named by its title for screen readers and tests. */
export function MasterSection({ title, children, className }: { title: string; children: ReactNode; className?: string }) {
  return (
    <section className={className ? `form-section ${className}` : 'form-section'} aria-label={title}>
      <h2 className="form-section-title">{title}</h2>
      {children}
    </section>
  );
}

/**
 * A master's form: its heading, its sections, and the footer with Cancel
 * and the save button, which reads `savingLabel` while the save runs.
 * Submitting (Enter in a field, or the button) saves.
 */
export function MasterForm({
  label,
  heading,
  lead,
  children,
  saveLabel,
  savingLabel,
  saving,
  onSave,
  onCancel,
  className = 'profile-form master-form',
}: {
  label: string;
  heading?: ReactNode;
  /** A line under the heading. */
  lead?: ReactNode;
  children: ReactNode;
  saveLabel: ReactNode;
  savingLabel: ReactNode;
  saving: boolean;
  onSave(): void;
  onCancel?(): void;
  className?: string;
}) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSave();
  };
  return (
    <form className={className} onSubmit={submit} aria-label={label}>
      {heading && <h2 className="master-form-heading">{heading}</h2>}
      {lead && <p className="muted small master-form-lead">{lead}</p>}
      {children}
      <div className="form-footer">
        {onCancel && (
          <button className="btn btn-secondary" type="button" onClick={onCancel}>
            Cancel
          </button>
        )}
        <button className="btn btn-primary" type="submit" disabled={saving}>
          {saving ? savingLabel : saveLabel}
        </button>
      </div>
    </form>
  );
}
