import { useRef, type ReactNode } from 'react';
import { useListKeyboard } from '../../frame/widgets/useListKeyboard';

export interface MasterColumn {
  header: ReactNode;
  className?: string;
}

export interface MasterSearchBox {
  value: string;
  onChange(text: string): void;
  label: string;
  placeholder: string;
}

/**
 * A master's list: the count (and the total before the search), the search
 * box, the table with its empty and loading rows, the row buttons, and the
 * arrow keys (↑/↓ move the highlight, Enter opens the row) while
 * `keyboardActive`. A master gives its columns and the cells of a row.
 */
export function MasterList<T>({
  label,
  countLabel,
  total,
  search,
  columns,
  rows,
  rowKey,
  cells,
  loading = false,
  loadingText = '',
  emptyText,
  onOpen,
  openOnRowClick = true,
  editLabel = '✏️ Edit',
  deleteLabel = '❌ Del',
  onDelete,
  actions = true,
  keyboardActive,
  keyboardHint = <p className="keyboard-hint">⌨️ Keyboard: [↑/↓] Navigate | [Enter] Edit</p>,
}: {
  label: string;
  /** The toolbar's heading before the count ("Items:"); no toolbar without it or a search. */
  countLabel?: string;
  /** The count before the search, shown after the count as "/ total". */
  total?: number;
  search?: MasterSearchBox;
  columns: readonly MasterColumn[];
  rows: readonly T[];
  rowKey(row: T, index: number): string;
  /** The cells of a row before its buttons. */
  cells(row: T, index: number): ReactNode;
  loading?: boolean;
  loadingText?: ReactNode;
  emptyText: ReactNode;
  onOpen?(row: T): void;
  openOnRowClick?: boolean;
  editLabel?: string;
  deleteLabel?: string;
  /** Without it the row has no delete button. */
  onDelete?(row: T): void;
  /** False: no button column (a list edited in place). */
  actions?: boolean;
  /** Undefined: no arrow keys. */
  keyboardActive?: boolean;
  keyboardHint?: ReactNode;
}) {
  const body = useRef<HTMLTableSectionElement>(null);
  const [highlight, setHighlight] = useListKeyboard({
    active: keyboardActive === true && !loading,
    count: rows.length,
    onOpen: (index) => onOpen?.(rows[index]),
    rowElement: (index) => body.current?.children[index] as HTMLElement | undefined,
  });
  const keyed = keyboardActive !== undefined;
  const span = columns.length + (actions ? 1 : 0);
  const button = (text: string, danger: boolean, act: () => void) => (
    <button
      className={danger ? 'btn btn-row btn-row-danger' : 'btn btn-row'}
      type="button"
      onClick={(event) => {
        event.stopPropagation();
        act();
      }}
    >
      {text}
    </button>
  );

  return (
    <section aria-label={label}>
      {(countLabel !== undefined || search) && (
        <div className="toolbar">
          {countLabel !== undefined && (
            <h2 className="toolbar-title">
              {countLabel} <span className="count-main">{rows.length}</span>
              {total !== undefined && <span className="count-total">/ {total}</span>}
            </h2>
          )}
          {search && (
            <div className="search">
              <input
                className="input search-input"
                type="search"
                aria-label={search.label}
                placeholder={search.placeholder}
                value={search.value}
                onChange={(event) => {
                  search.onChange(event.target.value);
                  setHighlight(-1);
                }}
              />
            </div>
          )}
        </div>
      )}
      <div className="table-wrap">
        <table className="data-table">
          <thead>
            <tr>
              {columns.map((column, index) => (
                <th key={index} className={column.className}>
                  {column.header}
                </th>
              ))}
              {actions && <th className="num">Action</th>}
            </tr>
          </thead>
          <tbody ref={body}>
            {loading && loadingText !== '' ? (
              <tr>
                <td className="empty-state" colSpan={span}>
                  {loadingText}
                </td>
              </tr>
            ) : rows.length === 0 ? (
              <tr>
                <td className="empty-state" colSpan={span}>
                  {emptyText}
                </td>
              </tr>
            ) : (
              rows.map((row, index) => (
                <tr
                  key={rowKey(row, index)}
                  className={keyed && index === highlight ? 'data-row is-highlighted' : 'data-row'}
                  aria-selected={keyed ? index === highlight : undefined}
                  onClick={openOnRowClick && onOpen ? () => onOpen(row) : undefined}
                  onMouseEnter={keyed ? () => setHighlight(index) : undefined}
                >
                  {cells(row, index)}
                  {actions && (
                    <td>
                      <div className="row-actions">
                        {onOpen && button(editLabel, false, () => onOpen(row))}
                        {onDelete && button(deleteLabel, true, () => onDelete(row))}
                      </div>
                    </td>
                  )}
                </tr>
              ))
            )}
          </tbody>
        </table>
      </div>
      {keyed && keyboardHint}
    </section>
  );
}
