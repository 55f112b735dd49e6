import { describe, expect, it } from 'vitest';
import { keyStaysInField, movedSelection, scrollDelta, selectionAfterHiding } from './reportRowNavigation';

describe('reportRowNavigation', () => {
  it.each([
    [-1, 'ArrowDown', 5, 0],
    [0, 'ArrowDown', 5, 1],
    [4, 'ArrowDown', 5, 4], // stays on the last
    [-1, 'ArrowUp', 5, 0], // none selected: the first
    [3, 'ArrowUp', 5, 2],
    [0, 'ArrowUp', 5, 0],
    [-1, 'ArrowDown', 0, -1],
    [2, 'ArrowUp', 0, -1],
  ] as const)('from %i, %s over %i lines gives %i', (current, key, count, expected) => {
    expect(movedSelection(current, key, count)).toBe(expected);
  });

  it.each([
    [4, 4, 3], // the last line hidden: the new last line
    [0, 0, 0],
    [2, 4, 2], // the line below moves up into the place
    [1, 1, 0],
  ])('hiding line %i leaves %i lines and selects %i', (current, remaining, expected) => {
    expect(selectionAfterHiding(current, remaining)).toBe(expected);
  });

  it.each([
    ['inside with room', { rowTop: 200, rowBottom: 230, viewTop: 100, viewBottom: 500, margin: 50 }, 0],
    ['below the bottom', { rowTop: 490, rowBottom: 520, viewTop: 100, viewBottom: 500, margin: 50 }, 70],
    ['too near the top', { rowTop: 120, rowBottom: 150, viewTop: 100, viewBottom: 500, margin: 50 }, -30],
    ['above the top', { rowTop: 60, rowBottom: 90, viewTop: 100, viewBottom: 500, margin: 40 }, -80],
    ['exactly a margin below the top', { rowTop: 150, rowBottom: 180, viewTop: 100, viewBottom: 500, margin: 50 }, 0],
  ])('%s', (_case, geometry, expected) => {
    expect(scrollDelta(geometry)).toBe(expected);
  });
});

describe('keys typed in a field', () => {
  /** Whether `key` pressed in a field of `type` stays with the field. */
  function staysInField(key: string, type: string | null, keysInFields: boolean): boolean {
    const target = type === null ? document.createElement('div') : Object.assign(document.createElement('input'), { type });
    document.body.append(target);
    let stays = false;
    target.addEventListener('keydown', (event) => {
      stays = keyStaysInField(event, keysInFields);
    });
    target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
    target.remove();
    return stays;
  }

  it.each([
    ['ArrowDown', 'search', false, true],
    ['ArrowDown', 'search', true, false],
    ['Enter', 'search', true, false],
    ['Escape', 'search', true, false],
    ['a', 'search', true, true],
    ['Enter', 'date', true, true],
    ['ArrowUp', 'date', true, false],
    ['Enter', null, false, false],
  ] as const)('%s in a %s field (keys in fields: %s) stays with the field: %s', (key, type, keysInFields, expected) => {
    expect(staysInField(key, type, keysInFields)).toBe(expected);
  });
});
