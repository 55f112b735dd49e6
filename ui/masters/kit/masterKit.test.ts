import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import type { Answer } from '../shared/masterCalls';
import { runMasterDelete, runMasterSave, type SaveTexts } from './masterFlow';
import { fieldsContain, recordsPassing } from './masterSearch';

const answer = (success: boolean, message: string): Answer => ({ success, message, data: {}, body: {} });

beforeEach(() => {
  vi.spyOn(browser, 'alert').mockImplementation(() => {});
  vi.spyOn(browser, 'confirm').mockImplementation(() => true);
});
afterEach(() => vi.restoreAllMocks());

describe('master search', () => {
  it.each<[string, unknown[], string, boolean]>([
    ['an empty search passes everything', ['Sugar'], '  ', true],
    ['text within a field, case aside', ['Brown Sugar', 'Grocery'], 'SUGAR', true],
    ['blanks around the search are ignored', ['Brown Sugar'], '  brown ', true],
    ['a number field is searched as written', ['Flour', 42.5], '42.5', true],
    ['absent fields are empty', [undefined, null, 'Rice'], 'ric', true],
    ['never across the seam of two fields', ['Brown', 'Sugar'], 'brownsugar', false],
    ['nothing found', ['Brown Sugar'], 'salt', false],
  ])('%s', (_case, fields, search, expected) => expect(fieldsContain(fields, search)).toBe(expected));

  it('keeps the order of the records that pass', () => {
    const records = [{ name: 'Sugar' }, { name: 'Salt' }, { name: 'Brown Sugar' }];
    expect(recordsPassing(records, 'sugar', (record, search) => fieldsContain([record.name], search))).toEqual([
      { name: 'Sugar' },
      { name: 'Brown Sugar' },
    ]);
  });
});

describe('master save flow', () => {
  it.each<[string, () => Promise<Answer>, SaveTexts, string, string | null]>([
    ['a success returns quietly', async () => answer(true, 'Stock item created.'), { announce: false }, 'saved', null],
    ['a success shows the message when announced', async () => answer(true, 'Hub created.'), { announce: true }, 'saved', 'Hub created.'],
    [
      'a success in the master\'s own words',
      async () => answer(true, 'Recipe of Cake saved (version 2).'),
      { announce: true, successText: (message) => `✅ ${message}` },
      'saved',
      '✅ Recipe of Cake saved (version 2).',
    ],
    ['a refusal shows the server\'s message', async () => answer(false, 'Name in use.'), { announce: false }, 'refused', '❌ Error: Name in use.'],
    ['a refusal in the master\'s own words', async () => answer(false, 'Bad rate.'), { announce: true, refusalPrefix: 'Error: ' }, 'refused', 'Error: Bad rate.'],
    ['a call that fails outright', () => Promise.reject(new TypeError('offline')), { announce: true }, 'failed', 'Server Error!'],
  ])('%s', async (_case, send, texts, outcome, shown) => {
    expect(await runMasterSave(send, texts)).toBe(outcome);
    if (shown === null) expect(browser.alert).not.toHaveBeenCalled();
    else expect(browser.alert).toHaveBeenCalledWith(shown);
  });
});

describe('master delete flow', () => {
  it.each<[string, boolean, () => Promise<Answer>, boolean, boolean, string | null]>([
    ['gone after a yes', true, async () => answer(true, 'Deleted.'), false, true, null],
    ['gone, and said so when announced', true, async () => answer(true, 'Deleted.'), true, true, 'Deleted.'],
    ['a refusal shows the server\'s reason', true, async () => answer(false, 'This item is used in vouchers.'), false, false, 'This item is used in vouchers.'],
    ['a call that fails outright', true, () => Promise.reject(new TypeError('offline')), false, false, 'Server Error!'],
  ])('%s', async (_case, yes, remove, announce, gone, shown) => {
    vi.mocked(browser.confirm).mockReturnValue(yes);
    expect(await runMasterDelete("Delete Item 'Sugar'?", remove, { announce })).toBe(gone);
    expect(browser.confirm).toHaveBeenCalledWith("Delete Item 'Sugar'?");
    if (shown === null) expect(browser.alert).not.toHaveBeenCalled();
    else expect(browser.alert).toHaveBeenCalledWith(shown);
  });

  it('asks nothing of the server after a no', async () => {
    vi.mocked(browser.confirm).mockReturnValue(false);
    const remove = vi.fn(async () => answer(true, 'Deleted.'));
    expect(await runMasterDelete('Delete?', remove, { announce: true })).toBe(false);
    expect(remove).not.toHaveBeenCalled();
  });
});
