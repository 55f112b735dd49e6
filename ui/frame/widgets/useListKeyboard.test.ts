import { describe, expect, it } from 'vitest';
import { enterChoice, movedHighlight } from './useListKeyboard';

describe('list keys', () => {
  it.each<[string, readonly string[], number, string | null]>([
    ['the lit entry', ['Cash', 'Verma'], 1, 'Verma'],
    ['nothing lit, one entry listed: that one', ['Verma'], -1, 'Verma'],
    ['nothing lit, several listed: none', ['Cash', 'Verma'], -1, null],
    ['a highlight past the list, several listed: none', ['Cash', 'Verma'], 5, null],
    ['an empty list: none', [], 0, null],
  ])('Enter chooses %s', (_case, entries, highlight, chosen) => {
    expect(enterChoice(entries, highlight)).toBe(chosen);
  });

  it.each<[number, 'ArrowDown' | 'ArrowUp', number, number]>([
    [-1, 'ArrowDown', 3, 0],
    [0, 'ArrowDown', 3, 1],
    [2, 'ArrowDown', 3, 2],
    [2, 'ArrowUp', 3, 1],
    [0, 'ArrowUp', 3, 0],
    [-1, 'ArrowUp', 3, 0],
    [1, 'ArrowDown', 0, -1],
  ])('from %i, %s over %i rows lights %i', (current, key, count, next) => {
    expect(movedHighlight(current, key, count)).toBe(next);
  });
});
