import type { ReactNode } from 'react';

/**
 * The list under a name field. Entries are chosen on the mouse press, before
 * the field loses the focus (which closes the list 200 ms later).
 */
export function SuggestionList<T>({
  label,
  header,
  entries,
  highlight,
  render,
  onChoose,
  empty,
}: {
  label: string;
  header: ReactNode;
  entries: readonly T[];
  highlight: number;
  render(entry: T): ReactNode;
  onChoose(entry: T): void;
  empty?: string;
}) {
  return (
    <div className="inv-suggest" role="listbox" aria-label={label}>
      <div className="inv-suggest-head">{header}</div>
      {entries.length === 0 && empty && <div className="inv-suggest-empty">{empty}</div>}
      {entries.map((entry, index) => (
        <div
          key={index}
          role="option"
          aria-selected={index === highlight}
          className={index === highlight ? 'inv-suggest-row is-lit' : 'inv-suggest-row'}
          ref={index === highlight ? (element) => element?.scrollIntoView?.({ block: 'nearest' }) : undefined}
          onMouseDown={(event) => {
            event.preventDefault();
            onChoose(entry);
          }}
        >
          {render(entry)}
        </div>
      ))}
    </div>
  );
}

/** The highlight after an arrow key: it stops at both ends and stays at none on Up. */
export function arrowHighlight(current: number, key: 'ArrowDown' | 'ArrowUp', count: number): number {
  if (count === 0) return -1;
  if (key === 'ArrowDown') return Math.min(current + 1, count - 1);
  if (current < 0) return -1;
  return Math.max(current - 1, 0);
}

// The entry Enter chooses (null closes the list for item names): the frame's rule for every list.
export { enterChoice } from '../../frame/widgets/useListKeyboard';
