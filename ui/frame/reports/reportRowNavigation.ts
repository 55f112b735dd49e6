// Keyboard over a report table: arrows move the selected line (and keep it in
// view with a margin), Ctrl+R hides it, Ctrl+U brings every hidden line back,
// Enter opens it, Escape first leaves the in-page full screen. Keys typed into
// a field stay with the field.

import { useEffect, useRef } from 'react';

/** The selection after an arrow key over `count` lines (−1 is none). */
export function movedSelection(current: number, key: 'ArrowDown' | 'ArrowUp', count: number): number {
  if (count === 0) return -1;
  if (key === 'ArrowDown') return Math.min(current + 1, count - 1);
  if (current < 0) return 0;
  return Math.max(current - 1, 0);
}

/** Where the selection goes after its line was hidden, given the lines left. */
export function selectionAfterHiding(current: number, remaining: number): number {
  if (current >= remaining) return Math.max(remaining - 1, 0);
  return current;
}

export interface ScrollGeometry {
  /** The line's top and bottom, and the table's visible top and bottom, all on one axis. */
  rowTop: number;
  rowBottom: number;
  viewTop: number;
  viewBottom: number;
  margin: number;
}

/**
 * How far to scroll so the line is in view: down by the overshoot plus the
 * margin when it ends below the table, up by the gap plus the margin when it
 * starts less than a margin below the table's top; 0 when it is well inside.
 */
export function scrollDelta({ rowTop, rowBottom, viewTop, viewBottom, margin }: ScrollGeometry): number {
  if (rowBottom > viewBottom) return rowBottom - viewBottom + margin;
  if (rowTop - viewTop < margin) return rowTop - viewTop - margin;
  return 0;
}

function isTypingTarget(target: EventTarget | null): boolean {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
}

function isCtrlLetter(event: KeyboardEvent, letter: 'r' | 'u'): boolean {
  if (!(event.ctrlKey || event.metaKey)) return false;
  return event.code === `Key${letter.toUpperCase()}` || event.key.toLowerCase() === letter;
}

export interface RowNavigationOptions {
  /** Arrows, hiding and Enter act only while the lines are shown (the detailed view). */
  linesActive: boolean;
  count: number;
  selected: number;
  setSelected(index: number): void;
  fullScreen: boolean;
  exitFullScreen(): void;
  /** Hides the selected line; the screen decides where the selection goes. */
  onHide(index: number): void;
  onUnhideAll(): void;
  onOpen(index: number): void;
  /** Brings the line into view (the table knows its rows' places). */
  scrollToLine(index: number): void;
  /**
   * Arrows, Enter and Escape act also while a field has the focus (the
   * search box stays where the user types); Enter in a date field is left to
   * the navigator, which moves to the next field.
   */
  keysInFields?: boolean;
}

const FIELD_KEYS = new Set(['ArrowDown', 'ArrowUp', 'Enter', 'Escape']);

/** Whether the key belongs to the field that has the focus rather than to the table. */
export function keyStaysInField(event: KeyboardEvent, keysInFields: boolean): boolean {
  if (!isTypingTarget(event.target) && !isTypingTarget(document.activeElement)) return false;
  if (!keysInFields || !FIELD_KEYS.has(event.key)) return true;
  const field = event.target instanceof HTMLInputElement ? event.target : document.activeElement;
  return event.key === 'Enter' && field instanceof HTMLInputElement && field.type === 'date';
}

/**
 * One listener on the window's capture phase, ahead of the navigator's, so
 * that Escape can leave the in-page full screen without the screen also going
 * back. Every other Escape is left to the navigator.
 */
export function useReportRowNavigation(options: RowNavigationOptions): void {
  const latest = useRef(options);
  latest.current = options;

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const now = latest.current;
      if (keyStaysInField(event, now.keysInFields === true)) return;
      if (event.key === 'Escape') {
        if (!now.fullScreen) return;
        event.preventDefault();
        event.stopPropagation();
        now.exitFullScreen();
        return;
      }
      if (!now.linesActive) return;
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        const next = movedSelection(now.selected, event.key, now.count);
        now.setSelected(next);
        if (next >= 0) now.scrollToLine(next);
      } else if (isCtrlLetter(event, 'r')) {
        // The browser's own Ctrl+R would reload the page and end the session.
        event.preventDefault();
        if (now.selected >= 0 && now.selected < now.count) now.onHide(now.selected);
      } else if (isCtrlLetter(event, 'u')) {
        event.preventDefault();
        now.onUnhideAll();
      } else if (event.key === 'Enter' && !event.ctrlKey && !event.altKey) {
        if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLSelectElement) return;
        if (now.selected < 0 || now.selected >= now.count) return;
        event.preventDefault();
        now.onOpen(now.selected);
      }
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, []);
}
