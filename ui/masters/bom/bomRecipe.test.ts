import { describe, expect, it } from 'vitest';
import { blankLine, linesFromAnswer, linesToSave, withLineChange, withoutLine, type RecipeLine } from './bomRecipe';

const line = (id: number, raw_item_id: string, qty: string, name = ''): RecipeLine => ({ id, raw_item_id, name, qty });

describe('recipe grid', () => {
  it.each<[string, boolean, unknown, RecipeLine[]]>([
    ['no recipe: one empty line', true, [], [blankLine(1)]],
    ['a refusal: one empty line', false, [{ raw_item_id: 3, item_name: 'Flour', quantity: 2 }], [blankLine(1)]],
    [
      'three raw materials: four lines',
      true,
      [
        { raw_item_id: 3, item_name: 'Flour', quantity: 2 },
        { raw_item_id: 4, item_name: 'Sugar', quantity: 0.5 },
        { raw_item_id: 3, item_name: 'Flour', quantity: 1 },
      ],
      [line(1, '3', '2', 'Flour'), line(2, '4', '0.5', 'Sugar'), line(3, '3', '1', 'Flour'), blankLine(4)],
    ],
  ])('%s', (_case, success, data, expected) => expect(linesFromAnswer(success, data)).toEqual(expected));

  it.each<[string, RecipeLine[], number, Partial<RecipeLine>, string, number]>([
    ['filling the last line appends an empty one', [blankLine(1)], 0, { raw_item_id: '3' }, '3', 2],
    ['clearing the last line appends nothing', [line(1, '3', '')], 0, { qty: '' }, '', 1],
    ['changing an earlier line appends nothing', [line(1, '3', '2'), blankLine(2)], 0, { qty: '4' }, '4', 2],
  ])('%s', (_case, lines, index, change, value, count) => {
    const next = withLineChange(lines, index, change, value);
    expect(next).toHaveLength(count);
    expect(next[index]).toMatchObject(change);
    expect(new Set(next.map((entry) => entry.id)).size).toBe(count);
  });

  it('the only line stays; another one goes', () => {
    expect(withoutLine([blankLine(1)], 0)).toEqual([blankLine(1)]);
    expect(withoutLine([line(1, '3', '2'), blankLine(2)], 0)).toEqual([blankLine(2)]);
  });

  it('saves the lines with a raw material and a quantity above 0, whole', () => {
    const lines = [line(1, '3', '2', 'Flour'), line(2, '4', '0', 'Sugar'), line(3, '', '5'), line(4, '5', 'abc'), blankLine(5)];
    expect(linesToSave(lines)).toEqual([line(1, '3', '2', 'Flour')]);
    expect(linesToSave([line(1, '4', '0', 'Sugar')])).toEqual([]);
  });
});
