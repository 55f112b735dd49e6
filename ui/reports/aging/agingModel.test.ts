import { describe, expect, it } from 'vitest';
import shared from '../../../testdata/aging_buckets.json';
import {
  agingColumnLabels,
  agingDayLimits,
  agingValuation,
  bucketText,
  DEFAULT_AGING_DAYS,
  filterAgingLines,
  itemForLine,
} from './agingModel';

describe('aging day limits', () => {
  it.each([
    [['30', '60', '90'], [30, 60, 90]],
    [['15', '45', '120'], [15, 45, 120]],
    [[' 0', '1', '2 '], [0, 1, 2]],
    [['60', '30', '90'], null],
    [['30', '30', '90'], null],
    [['30', '', '90'], null],
    [['30', '6.5', '90'], null],
    [['-1', '60', '90'], null],
    [['30', '60', '40000'], null],
  ])('%j reads as %j', (fields, limits) => {
    expect(agingDayLimits(fields)).toEqual(limits);
  });
});

describe('aging bucket labels (the server names its buckets from the same cases)', () => {
  it.each(shared.cases.map((entry) => [entry.limits, entry.labels] as const))('limits %j name the columns %j', (limits, labels) => {
    expect(agingColumnLabels([limits[0], limits[1], limits[2]])).toEqual(labels);
    expect(agingDayLimits(limits.map(String))).toEqual(limits);
  });

  it('opens with 30, 60 and 90 days', () => {
    expect(agingColumnLabels(DEFAULT_AGING_DAYS)).toEqual(shared.cases[0].labels);
  });
});

describe('aging lines', () => {
  const lines = [
    { name: 'Basmati Rice', group: 'Grains', stock_value: 1200.5 },
    { name: 'Toor Dal', group: 'Pulses', stock_value: '300.25' },
    { name: 'Brown Rice', group: 'Grains', stock_value: 99.25 },
  ];

  it('searches names and groups, and values only the lines shown', () => {
    const grains = filterAgingLines(lines, 'grains');
    expect(grains.map((line) => line.name)).toEqual(['Basmati Rice', 'Brown Rice']);
    expect(agingValuation(grains)).toBe(1299.75);
    expect(filterAgingLines(lines, 'DAL').map((line) => line.name)).toEqual(['Toor Dal']);
    expect(agingValuation(filterAgingLines(lines, ''))).toBe(1600);
  });

  it.each([
    [0, '-'],
    ['0', '-'],
    [2.5, '2.50'],
    [1234.5678, '1,234.568'],
  ])('a bucket of %j shows %j', (value, shown) => {
    expect(bucketText(value)).toBe(shown);
  });

  it('finds the item of a line by name in any case, and nothing for an unknown name', () => {
    const items = [{ item_id: 4, item_name: 'BASMATI RICE' }];
    expect(itemForLine(items, { name: 'basmati rice' })?.item_id).toBe(4);
    expect(itemForLine(items, { name: 'Jasmine Rice' })).toBeUndefined();
  });
});
