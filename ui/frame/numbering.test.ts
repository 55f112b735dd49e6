import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  countsTowardType,
  daybookAddress,
  financialYearOf,
  formatVoucherNumber,
  isVoucherNumberReadOnly,
  nextVoucherNumber,
  pickNumberingRule,
  numberingPeriodOf,
  proposeVoucherNumber,
  readNumberingRules,
  runningNumberOf,
  serverNumberForDate,
  serverNumberFromDate,
  startingNumberOf,
  voucherTypesForKind,
  voucherTypesForKinds,
  type DaybookEntry,
  type NumberedVoucherType,
} from './numbering';
import { fakeServer } from './testing/dom';

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

const twoRules = [
  { applicable_from: '2025-04-01', starting_number: 1, prefix: 'B/', suffix: '' },
  { applicable_from: '2024-04-01', starting_number: 1, prefix: 'A/', suffix: '' },
];
const tavSales: NumberedVoucherType = {
  name: 'Sales',
  numbering_method: 'Automatic',
  numbering_rules: [{ applicable_from: '2025-04-01', starting_number: '1', prefix: 'TAV/', suffix: '/2025-26' }],
};

describe('readNumberingRules', () => {
  it.each<[string, unknown, number]>([
    ['a list', twoRules, 2],
    ['JSON text of a list', JSON.stringify(twoRules), 2],
    ['JSON text of an empty list', '[]', 0],
    ['text that is not JSON', '[{broken', 0],
    ['JSON of an object', '{"prefix":"X"}', 0],
    ['null', null, 0],
    ['a list with junk in it', [null, 'x', { prefix: 'A' }], 1],
  ])('%s', (_name, value, count) => {
    expect(readNumberingRules(value)).toHaveLength(count);
  });
});

describe('startingNumberOf', () => {
  it.each<[unknown, number]>([
    [50, 50],
    ['50', 50],
    ['7.9', 7],
    [undefined, 1],
    ['', 1],
    ['abc', 1],
    [0, 1],
    ['-4', 1],
  ])('%j gives %d', (value, start) => {
    expect(startingNumberOf(value)).toBe(start);
  });
});

describe('pickNumberingRule', () => {
  const dated: NumberedVoucherType = { name: 'Sales', numbering_rules: twoRules };

  it.each<[string, string, string]>([
    ['a date under the later rule', '2025-06-01', 'B/'],
    ['the first day of the later rule', '2025-04-01', 'B/'],
    ['the day before the later rule', '2025-03-31', 'A/'],
    ['a date between the rules', '2024-12-01', 'A/'],
    ['a date before every rule takes the earliest', '2023-05-01', 'A/'],
    ['a date with a time part', '2025-06-01T00:00:00.000Z', 'B/'],
  ])('%s', (_name, date, prefix) => {
    expect(pickNumberingRule(dated, date).prefix).toBe(prefix);
  });

  it('reads rules sent as JSON text, in any order', () => {
    const reversed = { numbering_rules: JSON.stringify([...twoRules].reverse()) };
    expect(pickNumberingRule(reversed, '2025-06-01').prefix).toBe('B/');
  });

  it.each<[string, NumberedVoucherType | null]>([
    ['no rules', { name: 'Sales', numbering_rules: [] }],
    ['unreadable rules', { name: 'Sales', numbering_rules: 'not json' }],
    ['no type at all', null],
  ])('%s: no prefix, no suffix, start 1', (_name, type) => {
    expect(pickNumberingRule(type, '2025-06-01')).toEqual({ prefix: '', suffix: '', start: 1 });
  });

  it('missing texts are empty and a bad start is 1', () => {
    expect(pickNumberingRule({ numbering_rules: [{ applicable_from: '2025-04-01', starting_number: 'x' }] }, '2025-05-01')).toEqual({
      prefix: '',
      suffix: '',
      start: 1,
    });
  });

  it('without a date it numbers for today', () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2024, 11, 1, 10, 0));
    expect(pickNumberingRule({ numbering_rules: twoRules }).prefix).toBe('A/');
    vi.setSystemTime(new Date(2025, 5, 1, 10, 0));
    expect(pickNumberingRule({ numbering_rules: twoRules }, '').prefix).toBe('B/');
  });

  it('a rule without a date applies only where no dated rule does', () => {
    const rules = [{ prefix: 'OLD/' }, { applicable_from: '2025-04-01', prefix: 'NEW/' }];
    expect(pickNumberingRule({ numbering_rules: rules }, '2025-05-01').prefix).toBe('NEW/');
    expect(pickNumberingRule({ numbering_rules: rules }, '2025-01-01').prefix).toBe('OLD/');
  });
});

describe('formatVoucherNumber', () => {
  it.each<[string, string, number, string]>([
    ['TAV/', '/2025-26', 7, 'TAV/007/2025-26'],
    ['TAV/', '/2025-26', 1234, 'TAV/1234/2025-26'],
    ['TAV/', '/2025-26', 999, 'TAV/999/2025-26'],
    ['', '', 1, '001'],
    ['INV-', '', 50, 'INV-050'],
  ])('%s %d %s', (prefix, suffix, number, written) => {
    expect(formatVoucherNumber({ prefix, suffix }, number)).toBe(written);
  });
});

describe('financialYearOf', () => {
  it.each<[string, string, string]>([
    ['2026-03-15', '2025-04-01', '2026-03-31'],
    ['2026-03-31', '2025-04-01', '2026-03-31'],
    ['2026-04-01', '2026-04-01', '2027-03-31'],
    ['2025-12-31', '2025-04-01', '2026-03-31'],
    ['2026-01-01T10:00:00Z', '2025-04-01', '2026-03-31'],
  ])('%s lies in %s to %s', (date, from, to) => {
    expect(financialYearOf(date)).toEqual({ from, to });
  });
});

describe('which day book lines count', () => {
  it.each<[unknown, string, boolean]>([
    ['Sales', 'Sales', true],
    ['Cash Sales', 'Cash Sales', true],
    ['Sales', 'Cash Sales', true],
    ['Purchase', 'Import Purchase', true],
    ['Purchase', 'Cash Sales', false],
    ['Cash Sales', 'Sales', false],
    ['Receipt', 'Payment', false],
    ['sales', 'Cash Sales', false],
    [undefined, 'Sales', false],
  ])('a %j line for the type %s: %s', (entryType, typeName, counts) => {
    expect(countsTowardType(entryType, typeName)).toBe(counts);
  });
});

describe('runningNumberOf', () => {
  const tav = { prefix: 'TAV/', suffix: '/2025-26' };
  it.each<[unknown, { prefix: string; suffix: string }, number | null]>([
    ['TAV/001/2025-26', tav, 1],
    ['tav/014/2025-26', tav, 14],
    ['TAV/9/2025-26', tav, 9],
    ['TAV/0012/2025-26', tav, 12],
    // A prefix of another rule stays, but the first digits are still the running number.
    ['X/015/2025-26', tav, 15],
    ['CASH', tav, null],
    ['TAV//2025-26', tav, null],
    [42, { prefix: '', suffix: '' }, 42],
    [null, tav, null],
    ['2025/ABC/7', { prefix: '2025/', suffix: '' }, 7],
  ])('%j', (vchNo, rule, running) => {
    expect(runningNumberOf(vchNo, rule)).toBe(running);
  });
});

describe('nextVoucherNumber (day book)', () => {
  const entries = (type: string, ...numbers: unknown[]) => numbers.map((vch_no) => ({ vch_type: type, vch_no }));

  it('the highest running number in the day book plus one, with the rule\'s texts', () => {
    expect(
      nextVoucherNumber({
        voucherType: tavSales,
        date: '2025-06-01',
        entries: entries('Sales', 'TAV/001/2025-26', 'tav/014/2025-26', 'TAV/9/2025-26'),
      }),
    ).toBe('TAV/015/2025-26');
  });

  it.each<[string, NumberedVoucherType, DaybookEntry[] | null, string]>([
    ['an empty day book gives the start', tavSales, [], 'TAV/001/2025-26'],
    ['an unreadable day book gives the start', tavSales, null, 'TAV/001/2025-26'],
    [
      'only other types in the day book gives the start',
      tavSales,
      entries('Purchase', 'TAV/044/2025-26'),
      'TAV/001/2025-26',
    ],
    [
      'numbers without digits are ignored',
      tavSales,
      entries('Sales', 'CASH', 'TAV/003/2025-26'),
      'TAV/004/2025-26',
    ],
    [
      'a line whose number has no digits at all, alone, leaves the start',
      tavSales,
      entries('Sales', 'CASH'),
      'TAV/001/2025-26',
    ],
    [
      'a start above every number in the day book wins',
      { name: 'Sales', numbering_rules: [{ applicable_from: '2025-04-01', starting_number: 50 }] },
      entries('Sales', '3', '12'),
      '050',
    ],
    [
      'Cash Sales counts plain Sales lines too',
      { name: 'Cash Sales', numbering_rules: [{ applicable_from: '2025-04-01', starting_number: 1, prefix: 'CS-' }] },
      [...entries('Sales', 'CS-007'), ...entries('Cash Sales', 'CS-005'), ...entries('Receipt', 'CS-090')],
      'CS-008',
    ],
    ['a type with no method is numbered automatically', { name: 'Sales' }, entries('Sales', '5'), '006'],
    [
      '"Automatic (Manual Override)" proposes a number',
      { ...tavSales, numbering_method: 'Automatic (Manual Override)' },
      entries('Sales', 'TAV/002/2025-26'),
      'TAV/003/2025-26',
    ],
    ['"Manual" proposes nothing', { ...tavSales, numbering_method: 'Manual' }, entries('Sales', 'TAV/002/2025-26'), ''],
    ['"Manual" proposes nothing even without a day book', { ...tavSales, numbering_method: 'Manual' }, null, ''],
  ])('%s', (_name, voucherType, dayEntries, expected) => {
    expect(nextVoucherNumber({ voucherType, date: '2025-06-01', entries: dayEntries })).toBe(expected);
  });

  it('uses the rule of the voucher date, so the texts change with the rule', () => {
    const type = { name: 'Sales', numbering_rules: twoRules };
    const book = entries('Sales', 'A/004', 'B/002');
    expect(nextVoucherNumber({ voucherType: type, date: '2025-06-01', entries: book })).toBe('B/005');
    expect(nextVoucherNumber({ voucherType: type, date: '2024-06-01', entries: book })).toBe('A/005');
  });
});

describe('the number field', () => {
  it.each<[string, NumberedVoucherType | null, boolean]>([
    ['Automatic is read-only', { name: 'Sales', numbering_method: 'Automatic' }, true],
    ['Automatic (Manual Override) may be typed over', { name: 'Sales', numbering_method: 'Automatic (Manual Override)' }, false],
    ['Manual may be typed', { name: 'Sales', numbering_method: 'Manual' }, false],
    ['None may be typed', { name: 'Sales', numbering_method: 'None' }, false],
    ['a kind without a record may be typed', { name: 'Sales', parent_type: 'Sales' }, false],
    ['no type may be typed', null, false],
  ])('%s', (_name, type, readOnly) => {
    expect(isVoucherNumberReadOnly(type)).toBe(readOnly);
  });
});

describe('types offered for a kind', () => {
  const records = [
    { id: 1, name: 'Sales', parent_type: 'Sales' },
    { id: 2, name: 'Cash Sales', parent_type: 'Sales' },
    { id: 3, name: 'Receipt', parent_type: 'Receipt' },
    { id: 4, name: 'Bank Receipt', parent_type: 'Receipt' },
  ];

  it('records of the kind by parent type or name', () => {
    expect(voucherTypesForKind(records, 'Sales').map((type) => type.name)).toEqual(['Sales', 'Cash Sales']);
  });

  it('a kind without records is offered as itself', () => {
    expect(voucherTypesForKind(records, 'Quotation')).toEqual([{ name: 'Quotation', parent_type: 'Quotation' }]);
  });

  it('several kinds: their records, then the kinds missing by name', () => {
    expect(voucherTypesForKinds(records, ['Receipt', 'Payment']).map((type) => type.name)).toEqual([
      'Receipt',
      'Bank Receipt',
      'Payment',
    ]);
  });
});

describe('the day book address', () => {
  it('asks for the period of every branch, never one hub', () => {
    expect(daybookAddress(3, { from: '2025-04-01', to: '2026-03-31' }, 1700000000000)).toBe(
      'http://127.0.0.1:5000/api/reports/daybook?company_id=3&from=2025-04-01&to=2026-03-31&t=1700000000000',
    );
  });

  it.each<[string, NumberedVoucherType, string, { from: string; to: string }]>([
    ['a yearly type in March', { name: 'Sales' }, '2026-03-15', { from: '2025-04-01', to: '2026-03-31' }],
    ['a yearly type on 1 April', { name: 'Sales', numbering_period: 'Yearly' }, '2026-04-01', { from: '2026-04-01', to: '2027-03-31' }],
    ['a continuous type', { name: 'Sales', numbering_period: 'Continuous' }, '2026-04-01', { from: '', to: '' }],
  ])('the numbering period: %s', (_name, type, date, period) => {
    expect(numberingPeriodOf(type, date)).toEqual(period);
  });
});

describe('proposeVoucherNumber', () => {
  it('reads the day book of the financial year, with the token', async () => {
    localStorage.setItem('erp_token', 'tok');
    const server = fakeServer({
      'GET /api/reports/daybook': () => ({
        success: true,
        entries: [{ vch_type: 'Sales', vch_no: 'TAV/014/2025-26' }],
      }),
    });
    expect(await proposeVoucherNumber({ voucherType: tavSales, date: '2026-03-15', companyId: 2 })).toBe('TAV/015/2025-26');
    expect(server.requests[0].path).toMatch(/company_id=2&from=2025-04-01&to=2026-03-31&t=\d+$/);
    expect(server.requests[0].headers.get('Authorization')).toBe('Bearer tok');
    localStorage.removeItem('erp_token');
  });

  it('a continuous type reads every year; no screen narrows it to its hub', async () => {
    const server = fakeServer({
      'GET /api/reports/daybook': () => ({
        success: true,
        entries: [{ vch_type: 'Sales', vch_no: '041' }, { vch_type: 'Sales', vch_no: '007' }],
      }),
    });
    const continuous: NumberedVoucherType = { name: 'Sales', numbering_period: 'Continuous' };
    expect(await proposeVoucherNumber({ voucherType: continuous, date: '2026-04-02', companyId: 2 })).toBe('042');
    expect(server.requests[0].path).toMatch(/company_id=2&from=&to=&t=\d+$/);
  });

  it.each<[string, () => unknown]>([
    ['the server refuses', () => ({ success: false, message: 'no' })],
    ['the answer has no entries', () => ({ success: true, data: [] })],
    ['the call fails', () => new TypeError('Failed to fetch')],
  ])('%s: the rule\'s start', async (_name, answer) => {
    fakeServer({ 'GET /api/reports/daybook': answer });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(await proposeVoucherNumber({ voucherType: tavSales, date: '2025-06-01', companyId: 1 })).toBe('TAV/001/2025-26');
  });

  it('"Manual" asks nothing', async () => {
    const server = fakeServer({});
    expect(await proposeVoucherNumber({ voucherType: { name: 'Sales', numbering_method: 'Manual' }, date: '2025-06-01', companyId: 1 })).toBe('');
    expect(server.requests).toHaveLength(0);
  });
});

describe('serverNumberForDate', () => {
  const quotation: NumberedVoucherType = {
    name: 'Quotation & Co',
    numbering_method: 'Automatic',
    numbering_rules: [{ applicable_from: '2025-04-01', starting_number: 5, prefix: 'Q/' }],
  };

  it('asks with the type name and the document date', async () => {
    const server = fakeServer({ 'GET /api/vouchers/next-number': () => ({ success: true, next_vch_no: 'Q/017' }) });
    expect(await serverNumberForDate({ voucherType: quotation, date: '2025-07-01', companyId: 4 })).toBe('Q/017');
    expect(server.requests[0].path).toBe('/api/vouchers/next-number?vch_type=Quotation%20%26%20Co&company_id=4&date=2025-07-01');
  });

  it.each<[string, () => unknown]>([
    ['an empty number', () => ({ success: true, next_vch_no: '' })],
    ['a refusal', () => ({ success: false, next_vch_no: 'Q/999' })],
    ['a failed call', () => new TypeError('Failed to fetch')],
  ])('%s gives the rule\'s start', async (_name, answer) => {
    fakeServer({ 'GET /api/vouchers/next-number': answer });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(await serverNumberForDate({ voucherType: quotation, date: '2025-07-01', companyId: 4 })).toBe('Q/005');
  });

  it.each(['Manual', 'None'])('"%s" gives empty text without a call', async (method) => {
    const server = fakeServer({});
    expect(await serverNumberForDate({ voucherType: { ...quotation, numbering_method: method }, date: '2025-07-01', companyId: 4 })).toBe('');
    expect(server.requests).toHaveLength(0);
  });
});

describe('serverNumberFromDate', () => {
  it('takes the number and the automatic flag from the answer', async () => {
    const server = fakeServer({
      'GET /api/vouchers/next-number': () => ({ success: true, next_vch_no: 'SJ-042', isAuto: false }),
    });
    expect(await serverNumberFromDate({ vchType: 'Stock Journal', date: '2025-07-01', companyId: 1 })).toEqual({
      vchNo: 'SJ-042',
      isAuto: false,
    });
    expect(server.requests[0].path).toBe('/api/vouchers/next-number?vch_type=Stock%20Journal&company_id=1&from_date=2025-07-01');
  });

  it.each<[string, string]>([
    ['Stock Journal', 'SJ-001'],
    ['Physical Stock', 'PHY-001'],
    ['Delivery Note', 'DN-001'],
    ['Receipt Note', 'RN-001'],
  ])('an unreachable server leaves %s at %s, automatic', async (vchType, fixed) => {
    fakeServer({ 'GET /api/vouchers/next-number': () => new TypeError('Failed to fetch') });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(await serverNumberFromDate({ vchType, date: '2025-07-01', companyId: 1 })).toEqual({ vchNo: fixed, isAuto: true });
    expect(logged.mock.calls[0][0]).toBe('Vch No Fetch Error:');
  });

  it('an answer without a number falls back without logging an error', async () => {
    fakeServer({ 'GET /api/vouchers/next-number': () => ({ success: true, next_vch_no: null, isAuto: false }) });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(await serverNumberFromDate({ vchType: 'Delivery Note', date: '2025-07-01', companyId: 1 })).toEqual({
      vchNo: 'DN-001',
      isAuto: true,
    });
    expect(logged).not.toHaveBeenCalled();
  });
});
