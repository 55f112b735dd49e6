import { useState, type ReactNode } from 'react';
import { browser } from '../browser';
import { Modal } from './Modal';
import './widgets.css';

// The rename prompt shows the entry's current text; the frame's prompt helper
// takes only a message, so this one asks the window directly.
export const listPrompt = {
  ask(message: string, current: string): string | null {
    return window.prompt(message, current);
  },
};

/** The list after a rename: blank or unchanged answers change nothing. */
export function renamedList(list: readonly string[], index: number, answer: string | null, trim: boolean): string[] | null {
  if (answer === null || answer.trim() === '') return null;
  const text = trim ? answer.trim() : answer;
  if (text === list[index]) return null;
  return list.map((entry, position) => (position === index ? text : entry));
}

/**
 * The dialog that keeps one choice list: add an entry (Enter in the input does
 * the same), rename one, delete one. What "add" means is the caller's: a local
 * list appends, ledger and item groups are created on the server. `onAdd`
 * answers whether the typed text was taken, so a refused one stays to be
 * corrected.
 */
export function ListManager({
  title,
  kind,
  entries,
  onAdd,
  onChange,
  onClose,
  trimOnRename = false,
  children,
}: {
  /** Without the "⚙️ " before it. */
  title: string;
  /** "Group", "Country"... for the input hint and the rename prompt. */
  kind: string;
  entries: readonly string[];
  onAdd(text: string): boolean | Promise<boolean>;
  onChange(next: string[]): void;
  onClose(): void;
  trimOnRename?: boolean;
  /** Extra choices shown above the input (a group's parent and nature). */
  children?: ReactNode;
}) {
  const [typed, setTyped] = useState('');
  const [busy, setBusy] = useState(false);

  const add = async () => {
    const text = typed.trim();
    if (!text || busy) return;
    setBusy(true);
    try {
      if (await onAdd(text)) setTyped('');
    } finally {
      setBusy(false);
    }
  };

  const rename = (index: number) => {
    const next = renamedList(entries, index, listPrompt.ask(`Edit ${kind}:`, entries[index]), trimOnRename);
    if (next) onChange(next);
  };

  const remove = (index: number) => {
    if (!browser.confirm(`Delete '${entries[index]}'?`)) return;
    onChange(entries.filter((_entry, position) => position !== index));
  };

  const fullTitle = `⚙️ ${title}`;
  return (
    <Modal label={fullTitle} onClose={onClose}>
      <h2 className="modal-title">{fullTitle}</h2>
      {children && <div className="list-manager-extra">{children}</div>}
      <div className="row list-manager-add">
        <input
          className="input"
          type="text"
          autoFocus
          placeholder={`New ${kind}...`}
          aria-label={`New ${kind}`}
          value={typed}
          onChange={(event) => setTyped(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              void add();
            }
          }}
        />
        <button className="btn btn-primary" type="button" disabled={busy} onClick={() => void add()}>
          Add
        </button>
      </div>
      {entries.length === 0 ? (
        <div className="empty-state list-manager-empty">List is empty</div>
      ) : (
        <ul className="list list-manager-entries" aria-label={`${title} entries`}>
          {entries.map((entry, index) => (
            <li className="list-row list-manager-row" key={`${index}-${entry}`}>
              <span className="list-row-main list-manager-text">{entry}</span>
              <button
                className="btn btn-icon"
                type="button"
                title={`Rename ${entry}`}
                aria-label={`Rename ${entry}`}
                onClick={() => rename(index)}
              >
                ✏️
              </button>
              <button
                className="btn btn-icon"
                type="button"
                title={`Delete ${entry}`}
                aria-label={`Delete ${entry}`}
                onClick={() => remove(index)}
              >
                ❌
              </button>
            </li>
          ))}
        </ul>
      )}
    </Modal>
  );
}
