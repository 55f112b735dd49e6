import { useRef, useState, type ReactNode } from 'react';
import { arrowHighlight, enterChoice, SuggestionList } from '../../documents/invoice/SuggestionList';

/**
 * A name field with its list, as the challan's party and item fields work:
 * on focus the search text empties and the list opens; while open the field
 * shows the search text, otherwise the chosen name; only a choice from the
 * list (click, or Enter on the lit or only entry) sets the name; the list
 * closes 200 ms after the field loses the focus.
 */
export function PickField<T>({
  label,
  value,
  placeholder,
  entries,
  matches,
  render,
  nameOf,
  header,
  empty,
  onChoose,
  testId,
}: {
  label: string;
  value: string;
  placeholder: string;
  entries: readonly T[];
  matches(entry: T, search: string): boolean;
  render(entry: T): ReactNode;
  nameOf(entry: T): string;
  header: ReactNode;
  empty: string;
  onChoose(name: string): void;
  testId?: string;
}) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const [highlight, setHighlight] = useState(-1);
  const closing = useRef<number | undefined>(undefined);
  const shown = open ? entries.filter((e) => matches(e, search.toLowerCase())) : [];
  const choose = (entry: T) => {
    onChoose(nameOf(entry));
    setOpen(false);
  };
  return (
    <div className="stock-pick">
      <input
        className="input"
        aria-label={label}
        data-testid={testId}
        placeholder={placeholder}
        value={open ? search : value}
        onFocus={() => {
          window.clearTimeout(closing.current);
          setSearch('');
          setHighlight(-1);
          setOpen(true);
        }}
        onBlur={() => {
          closing.current = window.setTimeout(() => setOpen(false), 200);
        }}
        onChange={(e) => {
          setSearch(e.target.value);
          setHighlight(-1);
          setOpen(true);
        }}
        onKeyDown={(e) => {
          if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
            e.preventDefault();
            setHighlight((h) => arrowHighlight(h, e.key as 'ArrowDown' | 'ArrowUp', shown.length));
          } else if (e.key === 'Enter' && open) {
            const entry = enterChoice(shown, highlight);
            if (entry !== null) {
              e.preventDefault();
              choose(entry);
            }
          }
        }}
      />
      {open && <SuggestionList label={label} header={header} entries={shown} highlight={highlight} render={render} onChoose={choose} empty={empty} />}
    </div>
  );
}
