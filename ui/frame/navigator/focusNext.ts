// Enter moves to the next control, as in the desktop accounting programs the
// users come from: a voucher is typed field after field without the mouse.

import type { FocusKind } from './keyboard';

const CONTROLS = 'input, select, button, textarea';

function isCandidate(element: Element): element is HTMLElement {
  if (!(element instanceof HTMLElement)) return false;
  if ((element as HTMLInputElement).disabled) return false;
  if (element instanceof HTMLInputElement && (element.type === 'hidden' || element.readOnly)) return false;
  // Helpers kept off the keyboard path on purpose (the password eye) stay off it.
  if (element.tabIndex < 0) return false;
  // Visible means it takes room on the page: display:none and collapsed
  // controls measure 0 by 0.
  const box = element.getBoundingClientRect();
  return box.width > 0 && box.height > 0;
}

/** How the Enter rule sees the focused element. */
export function focusKindOf(element: Element | null): FocusKind {
  if (element instanceof HTMLTextAreaElement) return 'textarea';
  if (element instanceof HTMLButtonElement) return 'button';
  if (element instanceof HTMLSelectElement) return 'field';
  if (element instanceof HTMLInputElement) {
    return element.type === 'submit' || element.type === 'button' ? 'button' : 'field';
  }
  return 'other';
}

/** Focuses the control after `from` in page order; nothing after the last one. */
export function focusNextControl(from: Element, root: ParentNode = document): boolean {
  const controls = Array.from(root.querySelectorAll(CONTROLS)).filter(
    (element) => element === from || isCandidate(element),
  );
  const index = controls.indexOf(from);
  const next = index === -1 ? undefined : controls[index + 1];
  if (!(next instanceof HTMLElement)) return false;
  next.focus();
  return true;
}
