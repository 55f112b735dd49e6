import type { ReactNode } from 'react';

/** The bar on top of a screen: "← Back" with its "ESC" hint, the title, and extras on the right. */
export function ScreenHeader({
  title,
  onBack,
  children,
}: {
  title: ReactNode;
  onBack(): void;
  children?: ReactNode;
}) {
  return (
    <header className="screen-header">
      <button className="btn btn-secondary btn-small" type="button" onClick={onBack}>
        ← Back <kbd className="kbd">ESC</kbd>
      </button>
      <h1 className="screen-title">{title}</h1>
      <div className="screen-header-extra">{children}</div>
    </header>
  );
}
