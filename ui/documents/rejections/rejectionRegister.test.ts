import { describe, expect, it } from 'vitest';
import { rejectionCsv, rejectionEntries, shownRejections, stockImpact, type RejectionEntry, type RejectionKind } from './rejectionRegister';

const entry = (vch_type: string, vch_no: string, party_name: string): RejectionEntry => ({ date: '2025-06-10', vch_type, vch_no, party_name });

describe('rejection register', () => {
  const daybook = [
    entry('Rejection In', 'RI-1', 'Ramesh Kumar'),
    entry('Sales', 'S-1', 'Ramesh Kumar'),
    entry('Rejection Out', 'RO-1', 'Mehta Wholesale'),
    entry('Rejection In', 'RI-2', 'Gupta Stores'),
    entry('rejection in', 'RI-3', 'Typed Otherwise'),
  ];
  const rejections = rejectionEntries(daybook);

  it('keeps only the rejection types, named exactly', () => {
    expect(rejections.map((row) => row.vch_no)).toEqual(['RI-1', 'RO-1', 'RI-2']);
  });

  it.each([
    ['customers\' rejections', 'Rejection In', '', ['RI-1', 'RI-2']],
    ['suppliers\' rejections', 'Rejection Out', '', ['RO-1']],
    ['a lower-case search finds the party in any case', 'Rejection In', 'gupta', ['RI-2']],
    ['a search finds the number', 'Rejection In', 'ri-1', ['RI-1']],
    ['the search is not trimmed', 'Rejection In', ' gupta', []],
  ] as const)('%s', (_name, kind, search, numbers) => {
    expect(shownRejections(rejections, kind as RejectionKind, search).map((row) => row.vch_no)).toEqual(numbers);
  });

  it('exports the kind with its stock impact', () => {
    expect(stockImpact('Rejection Out')).toBe('- Stock Decreased');
    const csv = rejectionCsv('Rejection In', shownRejections(rejections, 'Rejection In', ''), { from: '2025-06-01', to: '2025-06-30' });
    expect(csv.split('\n')).toEqual([
      'REJECTION REGISTER (Rejection In)',
      'Period: 2025-06-01 to 2025-06-30',
      '',
      'Date,Vch No,Party Name,Stock Impact',
      '2025-06-10,RI-1,"Ramesh Kumar","+ Stock Increased"',
      '2025-06-10,RI-2,"Gupta Stores","+ Stock Increased"',
      '',
    ]);
  });
});
