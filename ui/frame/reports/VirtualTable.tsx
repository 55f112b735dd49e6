// A report table that draws only the lines near the visible part of its
// scroll box, so a day book of a hundred thousand vouchers scrolls as easily
// as one of ten. Header and footer stay put (sticky); spacer rows above and
// below the drawn lines keep the scroll bar true to the whole list. While the
// page prints, every line is drawn.

import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useImperativeHandle, useRef, useState, type ReactElement, type ReactNode, type Ref } from 'react';
import { flushSync } from 'react-dom';
import { scrollDelta } from './reportRowNavigation';

/** What a drawn row must carry on its <tr>, so its real height is measured. */
export interface RowPlace {
  ref?: (element: HTMLTableRowElement | null) => void;
  'data-index': number;
}

export interface VirtualTableHandle {
  /** Scrolls so line `index` shows with `margin` pixels to spare. */
  scrollToLine(index: number, margin: number): void;
}

export interface VirtualTableProps<T> {
  label: string;
  rows: readonly T[];
  columns: number;
  head: ReactNode;
  foot?: ReactNode;
  /** The one row shown when there are no lines (loading or empty text). */
  placeholder?: ReactNode;
  rowKey(row: T, index: number): string | number;
  renderRow(row: T, index: number, place: RowPlace): ReactElement;
  estimateRowHeight?: number;
  /** Draw every line (printing). */
  renderAll?: boolean;
  className?: string;
  handle?: Ref<VirtualTableHandle>;
}

const OVERSCAN = 12;

export function VirtualTable<T>({
  label,
  rows,
  columns,
  head,
  foot,
  placeholder,
  rowKey,
  renderRow,
  estimateRowHeight = 38,
  renderAll = false,
  className = '',
  handle,
}: VirtualTableProps<T>) {
  const scrollBox = useRef<HTMLDivElement>(null);
  const headRef = useRef<HTMLTableSectionElement>(null);
  const footRef = useRef<HTMLTableSectionElement>(null);
  const virtualizer = useVirtualizer<HTMLDivElement, HTMLTableRowElement>({
    count: rows.length,
    getScrollElement: () => scrollBox.current,
    estimateSize: () => estimateRowHeight,
    overscan: OVERSCAN,
    getItemKey: (index) => rowKey(rows[index], index),
  });

  useImperativeHandle(
    handle,
    () => ({
      scrollToLine(index, margin) {
        const box = scrollBox.current;
        if (!box) return;
        const headHeight = headRef.current?.offsetHeight ?? 0;
        const footHeight = footRef.current?.offsetHeight ?? 0;
        const drawn = box.querySelector<HTMLElement>(`tr[data-index="${index}"]`);
        // A drawn row tells its place; one outside the drawn window is placed by the virtualizer's measures.
        const measured = virtualizer.measurementsCache[index];
        const rowTop = drawn ? drawn.offsetTop : headHeight + (measured?.start ?? index * estimateRowHeight);
        const rowBottom = drawn ? drawn.offsetTop + drawn.offsetHeight : rowTop + (measured?.size ?? estimateRowHeight);
        const delta = scrollDelta({
          rowTop,
          rowBottom,
          viewTop: box.scrollTop,
          viewBottom: box.scrollTop + box.clientHeight - footHeight,
          margin,
        });
        if (delta !== 0) box.scrollTop += delta;
      },
    }),
    [virtualizer, estimateRowHeight],
  );

  // A box that has no size yet (not laid out, or a page without layout)
  // gives no window of rows: it then gets every row, like paper does.
  const items = virtualizer.getVirtualItems();
  let body: ReactNode;
  if (rows.length === 0) {
    body = placeholder ?? null;
  } else if (renderAll || items.length === 0) {
    body = rows.map((row, index) => renderRow(row, index, { 'data-index': index }));
  } else {
    const before = items.length > 0 ? items[0].start : 0;
    const after = items.length > 0 ? virtualizer.getTotalSize() - items[items.length - 1].end : 0;
    body = (
      <>
        {before > 0 && <SpacerRow height={before} columns={columns} />}
        {items.map((item) => renderRow(rows[item.index], item.index, { ref: virtualizer.measureElement, 'data-index': item.index }))}
        {after > 0 && <SpacerRow height={after} columns={columns} />}
      </>
    );
  }

  return (
    <div className={`report-table-scroll ${className}`.trim()} ref={scrollBox} role="region" aria-label={label}>
      <table className="data-table report-table">
        <thead ref={headRef}>{head}</thead>
        <tbody>{body}</tbody>
        {foot && <tfoot ref={footRef}>{foot}</tfoot>}
      </table>
    </div>
  );
}

function SpacerRow({ height, columns }: { height: number; columns: number }) {
  return (
    <tr className="virtual-spacer" aria-hidden="true">
      <td colSpan={columns} style={{ height }} />
    </tr>
  );
}

/**
 * True while the page is being printed: the print dialog then sees every
 * line, not only the drawn ones. The change is rendered synchronously inside
 * "beforeprint", before the browser lays the page out for paper.
 */
export function usePrinting(): boolean {
  const [printing, setPrinting] = useState(false);
  useEffect(() => {
    const before = () => flushSync(() => setPrinting(true));
    const after = () => setPrinting(false);
    window.addEventListener('beforeprint', before);
    window.addEventListener('afterprint', after);
    return () => {
      window.removeEventListener('beforeprint', before);
      window.removeEventListener('afterprint', after);
    };
  }, []);
  return printing;
}
