import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { focusKindOf, focusNextControl } from './focusNext';

// happy-dom does no layout, so every element measures 0 by 0. Elements marked
// data-collapsed stay 0 by 0 here, as a hidden control would in a browser.
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    const size = this.dataset.collapsed === undefined ? 20 : 0;
    return { width: size, height: size, top: 0, left: 0, right: size, bottom: size, x: 0, y: 0, toJSON() {} } as DOMRect;
  });
  document.body.innerHTML = `
    <input id="name">
    <input id="hidden" type="hidden">
    <input id="readonly" readonly>
    <input id="disabled" disabled>
    <input id="collapsed" data-collapsed>
    <button id="eye" tabindex="-1">👁️</button>
    <select id="state"><option>Goa</option></select>
    <textarea id="address"></textarea>
    <button id="save">Save</button>`;
});
afterEach(() => {
  document.body.innerHTML = '';
});

const byId = (id: string) => document.getElementById(id)!;

describe('Enter moves to the next control', () => {
  it.each([
    ['skips hidden, read-only, disabled, collapsed and off-path controls', 'name', 'state'],
    ['from a select to a text area', 'state', 'address'],
    ['from a text area to a button', 'address', 'save'],
  ])('%s', (_title, from, to) => {
    byId(from).focus();
    expect(focusNextControl(byId(from))).toBe(true);
    expect(document.activeElement).toBe(byId(to));
  });

  it('does nothing on the last control', () => {
    byId('save').focus();
    expect(focusNextControl(byId('save'))).toBe(false);
    expect(document.activeElement).toBe(byId('save'));
  });

  it.each([
    ['<input>', 'field'],
    ['<input type="date">', 'field'],
    ['<select></select>', 'field'],
    ['<input type="submit">', 'button'],
    ['<input type="button">', 'button'],
    ['<button></button>', 'button'],
    ['<textarea></textarea>', 'textarea'],
    ['<div></div>', 'other'],
  ])('sees %s as %s', (html, kind) => {
    const holder = document.createElement('div');
    holder.innerHTML = html;
    expect(focusKindOf(holder.firstElementChild)).toBe(kind);
  });
});
