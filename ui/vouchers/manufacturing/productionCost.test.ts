import { describe, expect, it } from 'vitest';
import cases from '../../../testdata/production_cost.json';
import { componentLines, productionFigures, type ItemRecord } from './productionCost';

const paise = (rupees: number) => Math.round(rupees * 100);

describe('production cost (cases shared with the server)', () => {
  it.each(cases.cases.map((c) => [c.name, c] as const))('%s', (_name, c) => {
    // Each raw material's standard rate is the case's rate.
    const items: ItemRecord[] = c.components.map((component, index) => ({
      item_id: index + 1,
      item_name: component.item,
      opening_value: component.rate,
      unit: 'Kg',
    }));
    const recipe = c.components.map((component, index) => ({ raw_item_id: String(index + 1), item_name: component.item, quantity: component.quantity }));
    const lines = componentLines(recipe, items, String(c.produced_qty));
    lines.forEach((line, index) => {
      expect(line.consumedQty).toBeCloseTo(c.expected.consumed[index], 9);
      expect(paise(line.cost)).toBe(c.expected.costs_paise[index]);
    });
    const figures = productionFigures(lines, String(c.produced_qty), c.overheads);
    expect(paise(figures.totalCost)).toBe(c.expected.total_paise);
    expect(paise(figures.costPerUnit)).toBe(c.expected.per_unit_paise);
  });
});

describe('production cost rules of the screen', () => {
  const flour: ItemRecord = { item_id: 3, item_name: 'Flour', opening_value: '40', item_size: 'L', unit: 'Kg' };
  const recipe = [
    { raw_item_id: 3, item_name: 'Flour', quantity: 2 },
    { raw_item_id: 9, item_name: 'Gone', quantity: 1 },
  ];

  it('a raw material missing from the items costs 0 and counts in Nos', () => {
    const [known, missing] = componentLines(recipe, [flour], 4);
    expect(known).toMatchObject({ rate: 40, size: 'L', unit: 'Kg', consumedQty: 8, cost: 320 });
    expect(missing).toMatchObject({ rate: 0, size: '', unit: 'Nos', consumedQty: 4, cost: 0 });
  });

  it.each<[string, unknown, number, number]>([
    ['quantity 0: the cost per unit is 0', '0', 0, 0],
    ['an empty quantity: nothing consumed', '', 0, 0],
    ['a negative quantity: no cost per unit', '-2', -160, 0],
    ['half a unit', '0.5', 40, 80],
  ])('%s', (_case, produced, total, perUnit) => {
    const figures = productionFigures(componentLines(recipe.slice(0, 1), [flour], produced), produced);
    expect(figures.totalCost).toBe(total);
    expect(figures.costPerUnit).toBe(perUnit);
  });
});
