import { act, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mount, pressKey, type, type Mounted } from '../../frame/testing/dom';
import { LedgerField, type ListedLedger } from './LedgerField';

const LEDGERS: ListedLedger[] = [
  { ledger_id: 1, ledger_name: 'Cash', group_name: 'Cash-in-Hand' },
  { ledger_id: 2, ledger_name: 'Surat Branch Bank', group_name: 'Bank Accounts' },
  { ledger_id: 3, ledger_name: 'State Bank', group_name: 'Bank Accounts' },
];

let view: Mounted;
let chosen: ListedLedger[];

/** The field as the screen uses it: the typed text lives with the caller. */
function Field() {
  const [search, setSearch] = useState('');
  return (
    <LedgerField
      label="Account (Cash/Bank)"
      placeholder="Cash or bank"
      ledgers={LEDGERS}
      list="cashOrBank"
      search={search}
      onSearch={setSearch}
      onChoose={(ledger) => chosen.push(ledger)}
      onCreate={() => undefined}
      testId="acc-first"
      unmatched={false}
    />
  );
}

async function renderField() {
  await view.render(<Field />);
  return view.container.querySelector<HTMLInputElement>('#acc-first')!;
}

const rows = () => Array.from(view.container.querySelectorAll('[role="option"]')).map((row) => row.querySelector('.acc-ledger-name')?.textContent);

beforeEach(() => {
  vi.useFakeTimers();
  chosen = [];
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.useRealTimers();
});

describe('ledger field list', () => {
  it('stays open when the user comes back and types within the moment after leaving, so Enter chooses', async () => {
    const input = await renderField();
    // A press on Save leaves the field; the browser's check puts the user straight back.
    await act(async () => input.focus());
    await act(async () => input.blur());
    await act(async () => input.focus());
    type(input, 'Surat');
    await act(async () => vi.advanceTimersByTime(250));
    expect(rows()).toEqual(['Surat Branch Bank']);
    await pressKey({ key: 'Enter' }, input);
    expect(chosen.map((l) => l.ledger_name)).toEqual(['Surat Branch Bank']);
  });

  it('closes a moment after the user leaves for good', async () => {
    const input = await renderField();
    await act(async () => input.focus());
    type(input, 'Ba');
    expect(rows()).toEqual(['Surat Branch Bank', 'State Bank']);
    await act(async () => input.blur());
    expect(rows()).toHaveLength(2);
    await act(async () => vi.advanceTimersByTime(250));
    expect(rows()).toEqual([]);
  });
});
