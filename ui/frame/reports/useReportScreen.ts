// The working state every line-by-line report screen keeps the same way: the
// selected line, the lines hidden with Ctrl+R, the in-page full screen, the
// printing flag and the table's handle, wired to the shared report keyboard.
// A screen hands in the lines it would show (already searched) and gets back
// the ones left after hiding, with the props a selectable row needs.

import { useCallback, useMemo, useRef, useState, type RefObject } from 'react';
import { selectionAfterHiding, useReportRowNavigation } from './reportRowNavigation';
import { usePrinting, type VirtualTableHandle } from './VirtualTable';

export type RowId = string | number;

export interface ReportScreenOptions<T> {
  /** The lines of the detailed view before hiding (searched, if the screen searches). */
  lines: readonly T[];
  rowId(line: T): RowId;
  /** Arrows, hiding and Enter act only while the lines are on screen. */
  linesActive: boolean;
  onOpen(line: T): void;
  /** Pixels kept between the selected line and the table's edges. */
  scrollMargin?: number;
  keysInFields?: boolean;
}

export interface SelectableRowProps {
  selected: boolean;
  onSelect(): void;
  onOpen(): void;
}

export interface ReportScreenState<T> {
  /** The lines left after hiding: what the table shows and the keys move over. */
  visible: readonly T[];
  selected: number;
  setSelected(index: number): void;
  /** The ids of the hidden lines (an export of another view may leave them out too). */
  hidden: ReadonlySet<RowId>;
  /** Forgets the hidden lines and the selection (every fetch does). */
  resetLines(): void;
  fullScreen: boolean;
  setFullScreen(on: boolean): void;
  printing: boolean;
  table: RefObject<VirtualTableHandle | null>;
  /** What the row at `index` of `visible` needs to show and change the selection. */
  rowProps(index: number): SelectableRowProps;
}

export function useReportScreen<T>(options: ReportScreenOptions<T>): ReportScreenState<T> {
  const { lines, rowId, linesActive, onOpen, scrollMargin = 50, keysInFields } = options;
  const [selected, setSelected] = useState(-1);
  const [hidden, setHidden] = useState<ReadonlySet<RowId>>(() => new Set());
  const [fullScreen, setFullScreen] = useState(false);
  const printing = usePrinting();
  const table = useRef<VirtualTableHandle>(null);
  // The row id reader is usually an inline arrow; the hidden set, not it, decides what shows.
  const idOf = useRef(rowId);
  idOf.current = rowId;

  const visible = useMemo(
    () => (hidden.size === 0 ? lines : lines.filter((line) => !hidden.has(idOf.current(line)))),
    [lines, hidden],
  );

  const hide = (index: number) => {
    const line = visible[index];
    if (line === undefined) return;
    setHidden((previous) => new Set(previous).add(idOf.current(line)));
    setSelected(selectionAfterHiding(index, visible.length - 1));
  };

  const resetLines = useCallback(() => {
    setHidden(new Set());
    setSelected(-1);
  }, []);

  useReportRowNavigation({
    linesActive,
    count: visible.length,
    selected,
    setSelected,
    fullScreen,
    exitFullScreen: () => setFullScreen(false),
    onHide: hide,
    onUnhideAll: () => setHidden(new Set()),
    onOpen: (index) => {
      const line = visible[index];
      if (line !== undefined) onOpen(line);
    },
    scrollToLine: (index) => table.current?.scrollToLine(index, scrollMargin),
    keysInFields,
  });

  return {
    visible,
    selected,
    setSelected,
    hidden,
    resetLines,
    fullScreen,
    setFullScreen,
    printing,
    table,
    rowProps: (index) => ({
      selected: index === selected,
      onSelect: () => setSelected(index),
      onOpen: () => {
        const line = visible[index];
        if (line !== undefined) onOpen(line);
      },
    }),
  };
}

/**
 * Numbers the fetches of a screen so that only the last one's answer is
 * applied: a slow answer to an older request is dropped.
 */
export function useLatestRequest(): { next(): number; isLatest(ticket: number): boolean } {
  const latest = useRef(0);
  return useMemo(
    () => ({
      next: () => ++latest.current,
      isLatest: (ticket: number) => ticket === latest.current,
    }),
    [],
  );
}
