import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { click, mount, type Mounted } from '../testing/dom';
import { PeriodSummaryTable, summaryColumnTotal, type SummaryLine } from './PeriodSummaryTable';

interface Line extends SummaryLine {
  debit: number;
  credit: number;
}

const line = (key: string, debit: number, credit: number, closing: number, side: string): Line => ({
  key,
  name: key,
  count: 1,
  debit,
  credit,
  closing,
  side,
});

describe('summaryColumnTotal', () => {
  it.each([
    ['tenths that binary floats would not add exactly', [0.1, 0.2, 0.3], 0.6],
    ['paise carried across lines', [1234.56, 0.44, 99.99], 1334.99],
    ['no lines', [], 0],
  ])('%s', (_name, amounts, total) => {
    expect(summaryColumnTotal(amounts, (amount) => amount)).toBe(total);
  });
});

describe('PeriodSummaryTable', () => {
  let view: Mounted;
  beforeEach(() => {
    view = mount();
  });
  afterEach(() => view.unmount());

  const render = (lines: Line[], onOpen = vi.fn(), extra: { creditIsIn?: boolean } = {}) =>
    view.render(
      <PeriodSummaryTable
        label="Test summary"
        lines={lines}
        headings={{ period: 'Period', first: 'Debit', second: 'Credit' }}
        firstOf={(entry) => entry.debit}
        secondOf={(entry) => entry.credit}
        tones={extra.creditIsIn ? { first: 'out', second: 'in' } : undefined}
        onOpen={onOpen}
      />,
    );

  it('shows each period with dashes for nothing, the grand total and the last closing, and opens a period', async () => {
    const onOpen = vi.fn();
    const lines = [line('Apr 2025', 0.1, 0, 0.1, 'Dr'), line('May 2025', 0.2, 1000, 999.7, 'Cr')];
    await render(lines, onOpen);
    const rows = [...view.container.querySelectorAll('tbody tr.data-row')].map((row) =>
      [...row.querySelectorAll('td')].map((cell) => cell.textContent),
    );
    expect(rows).toEqual([
      ['Apr 2025', '1', '0.10', '-', '0.10 Dr'],
      ['May 2025', '1', '0.20', '1,000.00', '999.70 Cr'],
    ]);
    const foot = [...view.container.querySelectorAll('tfoot td')].map((cell) => cell.textContent);
    expect(foot).toEqual(['Grand Total:', '₹ 0.30', '₹ 1,000.00', '999.70 Cr']);
    await click(view.container.querySelectorAll<HTMLElement>('tbody tr.data-row')[1]);
    expect(onOpen).toHaveBeenCalledWith(lines[1]);
  });

  it('colours the sides as the screen reads them and leaves empty amounts uncoloured', async () => {
    await render([line('Apr 2025', 5, 0, 5, 'Dr')], vi.fn(), { creditIsIn: true });
    const cells = view.container.querySelectorAll('tbody tr.data-row td');
    expect(cells[2].className).toContain('amount-out');
    expect(cells[3].className).toContain('amount-none');
  });

  it('says so when there is nothing to sum', async () => {
    await render([]);
    expect(view.text()).toContain('No data found.');
    expect([...view.container.querySelectorAll('tfoot td')].map((cell) => cell.textContent)).toEqual([
      'Grand Total:',
      '₹ 0.00',
      '₹ 0.00',
      '0.00',
    ]);
  });
});
