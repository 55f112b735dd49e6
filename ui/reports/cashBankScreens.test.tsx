import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../frame/browser';
import type { SetScreen } from '../frame/navigator/screenTypes';
import { button, click, fakeServer, mount, pressKey, settle, type, type Mounted } from '../frame/testing/dom';
import { BankReconciliation } from './bankReco/BankReconciliation';
import { CashBankBook } from './cashBank/CashBankBook';
import { Registers } from './registers/Registers';

let view: Mounted;
let setScreen: ReturnType<typeof vi.fn<SetScreen>>;
let alerts: string[];

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  localStorage.setItem('erp_token', 'token-1');
  localStorage.setItem('active_company_id', '4');
  setScreen = vi.fn<SetScreen>();
  alerts = [];
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(browser, 'alert').mockImplementation((message) => {
    alerts.push(String(message));
  });
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
});

const rowTexts = (label: string, column: number) =>
  Array.from(view.container.querySelectorAll(`[aria-label="${label}"] tbody tr.data-row td:nth-child(${column})`)).map(
    (cell) => cell.textContent,
  );

describe('cash and bank book screen', () => {
  const LEDGERS = [
    { ledger_id: 1, ledger_name: 'Cash', group_name: 'Cash-in-Hand', opening_balance: 5000, balance_type: 'Dr' },
    { ledger_id: 7, ledger_name: 'SBI Current', group_name: 'Bank Accounts', opening_balance: 2000, balance_type: 'Cr' },
    { ledger_id: 9, ledger_name: 'Shop Rent', group_name: 'Indirect Expenses', opening_balance: 900, balance_type: 'Dr' },
  ];
  const BOOK = {
    opening_balance: 1000,
    balance_type: 'Cr',
    entries: [
      { date: '2025-04-03', vch_type: 'Receipt', vch_no: 'R-1', particulars: 'Agarwal Kirana', debit: 1500, credit: 0, unique_id: 'VCH-3', voucher_id: 3 },
      { date: '2025-05-10', vch_type: 'Credit Note', vch_no: 'CN-1', particulars: 'Shop Rent', debit: 0, credit: 200, unique_id: '', voucher_id: 4 },
    ],
    total_inward: 1500,
    total_outward: 200,
  };

  it('lists the accounts, opens a book and comes back to it after a voucher', async () => {
    const server = fakeServer({
      'GET /api/ledgers/all/4': () => ({ success: true, data: LEDGERS }),
      'POST /api/reports/cash-bank-book': () => ({ success: true, data: BOOK }),
    });
    await view.render(<CashBankBook screenName="CashBankBook" setScreen={setScreen} />);
    await settle();
    expect(view.text()).toContain('₹ 5,000.00 Dr');
    expect(view.text()).toContain('₹ 2,000.00 Cr');
    expect(view.text()).toContain('Grand Total₹ 3,000.00 Dr');
    expect(view.text()).not.toContain('Shop Rent');

    await click(button(view.container, 'SBI Current'));
    await settle();
    const asked = server.requests.find((request) => request.path === '/api/reports/cash-bank-book');
    expect(asked?.body).toMatchObject({ company_id: '4', ledger_id: 7, is_brs: false, show_reconciled: true });
    expect(rowTexts('Book', 6)).toEqual(['500.00 Dr', '300.00 Dr']);

    // The credit note's key is "VCH-" and its voucher id; the book stays open for the way back.
    await click(view.container.querySelectorAll<HTMLElement>('[aria-label="Book"] tbody tr.data-row')[1]);
    expect(setScreen).toHaveBeenCalledWith('CreditNote', 'VCH-4');
    expect(sessionStorage.getItem('erp_cb_keep_open')).toBe('true');

    view.unmount();
    view = mount();
    await view.render(<CashBankBook screenName="CashBankBook" setScreen={setScreen} />);
    await settle();
    expect(rowTexts('Book', 3)).toEqual(['Agarwal Kirana', 'Shop Rent']);
    expect(sessionStorage.getItem('erp_cb_keep_open')).toBeNull();
  });

  it('a search hides the opening line, the footer and the closing box', async () => {
    fakeServer({
      'GET /api/ledgers/all/4': () => ({ success: true, data: LEDGERS }),
      'POST /api/reports/cash-bank-book': () => ({ success: true, data: BOOK }),
    });
    await view.render(<CashBankBook screenName="CashBankBook" setScreen={setScreen} />);
    await settle();
    await click(button(view.container, 'Cash'));
    await settle();
    expect(view.text()).toContain('Opening Balance');
    expect(view.text()).toContain('Total & Closing Balance:');
    type(view.container.querySelector<HTMLInputElement>('input[aria-label="Search"]')!, '>1000');
    await settle();
    expect(rowTexts('Book', 3)).toEqual(['Agarwal Kirana']);
    expect(view.text()).not.toContain('Opening Balance');
    expect(view.text()).not.toContain('Closing Balance');
  });
});

describe('bank reconciliation screen', () => {
  const ENTRIES = [
    { date: '2025-05-02', vch_type: 'Payment', vch_no: 'CH-1', particulars: 'Shop Rent', debit: 0, credit: 8000, bank_date: '', voucher_id: 11, unique_id: 'VCH-11' },
    { date: '2025-05-06', vch_type: 'Receipt', vch_no: 'D-1', particulars: 'Agarwal', debit: 3000, credit: 0, bank_date: '', voucher_id: 12, unique_id: 'VCH-12' },
  ];

  function bankServer(carriedWithdrawals = 0) {
    return fakeServer({
      'GET /api/banking/ledgers': () => ({ success: true, data: [{ ledger_id: 7, ledger_name: 'SBI Current' }] }),
      'POST /api/reports/cash-bank-book': () => ({
        success: true,
        data: { entries: ENTRIES, closing_balance: 50000, statement: { carried_withdrawals: carriedWithdrawals, carried_deposits: 0 } },
      }),
      'POST /api/banking/reconcile': () => ({ success: true, data: { updated: 1 }, message: 'ok' }),
    });
  }

  const bankBalance = () => view.container.querySelector('[data-testid="bank-balance"]')?.textContent;

  it('works the statement from the rows and the carried cheques, and follows a typed date', async () => {
    bankServer(1500);
    sessionStorage.setItem('erp_brs_from', '2025-05-01');
    sessionStorage.setItem('erp_brs_to', '2025-05-31');
    await view.render(<BankReconciliation screenName="BankReconciliation" setScreen={setScreen} activeCompany={null} />);
    await settle();
    // 50,000 + (8,000 + 1,500 carried) − 3,000
    expect(bankBalance()).toBe('₹ 56,500.00');
    type(view.container.querySelector<HTMLInputElement>('input[aria-label="Bank date of CH-1"]')!, '2025-05-04');
    expect(bankBalance()).toBe('₹ 48,500.00');
    // A bank date after the statement's end leaves the cheque uncleared on that day.
    type(view.container.querySelector<HTMLInputElement>('input[aria-label="Bank date of CH-1"]')!, '2025-06-04');
    expect(bankBalance()).toBe('₹ 56,500.00');
  });

  it('saves only the changed rows, and refuses to save none', async () => {
    const server = bankServer();
    await view.render(<BankReconciliation screenName="BankReconciliation" setScreen={setScreen} activeCompany={null} />);
    await settle();
    await click(button(view.container, '💾 Save Reco'));
    expect(alerts).toEqual(['⚠️ No changes detected! Please change at least one bank date.']);
    type(view.container.querySelector<HTMLInputElement>('input[aria-label="Bank date of D-1"]')!, '2025-05-07');
    await click(button(view.container, '💾 Save Reco'));
    await settle();
    const saved = server.requests.find((request) => request.path === '/api/banking/reconcile');
    expect(saved?.body).toMatchObject({ company_id: '4', ledger_id: 7, cleared_entries: [{ vch_no: 'D-1', bank_date: '2025-05-07', voucher_id: 12 }] });
    expect(alerts[1]).toBe('✅ Success! 1 transactions updated.');
  });

  it('drops the kept rows when the kept bank is gone', async () => {
    sessionStorage.setItem('erp_brs_bank', '99');
    sessionStorage.setItem('erp_brs_transactions', JSON.stringify([{ id: 1, bank_date: '', vch_no: 'OLD-1' }]));
    const server = bankServer();
    await view.render(<BankReconciliation screenName="BankReconciliation" setScreen={setScreen} activeCompany={null} />);
    await settle();
    expect(sessionStorage.getItem('erp_brs_bank')).toBe('7');
    expect(server.requests.find((request) => request.path === '/api/reports/cash-bank-book')?.body).toMatchObject({ ledger_id: 7, is_brs: true, show_reconciled: false });
    expect(rowTexts('Reconciliation', 3)).toEqual(['CH-1', 'D-1']);
  });
});

describe('registers screen', () => {
  const ENTRIES = [
    { date: '2025-04-05', vch_no: 'S/001', unique_id: 'VCH-1', vch_type: 'Sales', party_name: 'Verma Agencies', inward: 0, outward: 0, total_amount: 1180 },
    { date: '2025-04-20', vch_no: 'S/002', unique_id: 'VCH-2', vch_type: 'sales', party_name: 'Sinha Stores', inward: 0, outward: 0, total_amount: 2360 },
    { date: '2025-05-02', vch_no: 'P/001', unique_id: 'VCH-3', vch_type: 'Purchase', party_name: 'Sharma', inward: 0, outward: 0, total_amount: 500 },
    { date: '2025-06-02', vch_no: 'R/001', unique_id: 'VCH-4', vch_type: 'Receipt', party_name: 'Verma Agencies', inward: 400, outward: 0, total_amount: 400 },
  ];

  async function openRegisters() {
    const server = fakeServer({ 'GET /api/reports/daybook': () => ({ success: true, data: null, entries: ENTRIES }) });
    await view.render(
      <Registers screenName="Registers" setScreen={setScreen} setPrintData={() => {}} activeHub={null} fromDate="2025-04-01" toDate="2025-06-30" />,
    );
    await settle();
    return server;
  }

  it('sums the tab by month, empty months included, and drills into one and back', async () => {
    const server = await openRegisters();
    expect(rowTexts('Register summary', 1)).toEqual(['Apr 2025', 'May 2025', 'Jun 2025']);
    expect(rowTexts('Register summary', 2)).toEqual(['2', '0', '0']);
    expect(rowTexts('Register summary', 4)).toEqual(['3,540.00', '-', '-']);
    await click(view.container.querySelector<HTMLElement>('[aria-label="Register summary"] tbody tr.data-row')!);
    await settle();
    expect(server.requests.at(-1)?.path).toContain('from=2025-04-01&to=2025-04-30');
    expect(rowTexts('Register', 2)).toEqual(['S/001', 'S/002']);
    await click(button(view.container, '← Back'));
    await settle();
    expect(server.requests.at(-1)?.path).toContain('from=2025-04-01&to=2025-06-30');
    expect(setScreen).not.toHaveBeenCalled();
    expect(sessionStorage.getItem('erp_reg_view')).toBe('Summary');
  });

  it('opens a line with Enter, hides one with Ctrl+R, and will not print a receipt', async () => {
    sessionStorage.setItem('erp_reg_view', 'Detailed');
    await openRegisters();
    await pressKey({ key: 'ArrowDown' }, window);
    await pressKey({ key: 'r', code: 'KeyR', ctrlKey: true }, window);
    expect(rowTexts('Register', 2)).toEqual(['S/002']);
    await pressKey({ key: 'Enter' }, window);
    expect(setScreen).toHaveBeenCalledWith('Sales', 'VCH-2');

    const receiptTab = Array.from(view.container.querySelectorAll<HTMLElement>('[role="tab"]')).find((tab) => tab.textContent === 'Receipt');
    await click(receiptTab!);
    await settle();
    await click(view.container.querySelector<HTMLElement>('button[aria-label^="Print"]')!);
    expect(alerts).toEqual(['Printing not supported for this voucher.']);
  });
});
