import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import { button, click, fakeServer, mount, settle, type, type Mounted } from '../../frame/testing/dom';
import { BankStatementScanner } from './BankStatementScanner';
import { BillScanner } from './BillScanner';

let view: Mounted;
let alerts: string[];
const setScreen = vi.fn();

beforeEach(() => {
  alerts = [];
  localStorage.clear();
  localStorage.setItem('active_company_id', '2');
  localStorage.setItem('erp_token', 'session-token');
  vi.spyOn(browser, 'alert').mockImplementation((message) => void alerts.push(message));
  vi.spyOn(browser, 'reload').mockImplementation(() => {});
  setScreen.mockReset();
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  localStorage.clear();
});

/** Chooses `file` in the screen's hidden file input, as the file dialog would. */
async function choose(file: File) {
  const input = view.container.querySelector<HTMLInputElement>('[data-testid="scan-file"]')!;
  Object.defineProperty(input, 'files', { value: [file], configurable: true });
  input.dispatchEvent(new Event('change', { bubbles: true }));
  await settle();
}

const input = (id: string) => view.container.querySelector<HTMLInputElement>(`#scan-${id}`)!;
const bodyRows = () => Array.from(view.container.querySelectorAll('tbody tr'));

describe('bill scanner', () => {
  const bill = {
    supplier_name: 'Ganesh Hardware',
    gstin: '27AAPFU0939F1ZV',
    invoice_no: 'SGH-1',
    date: null,
    items: [],
    taxable_amount: 2000,
    cgst_amount: null,
    sgst_amount: null,
    igst_amount: 360,
    total_amount: 2360,
    fields: { date: 'missing', gstin: 'found' },
    checks: [{ name: 'total', ok: false, message: 'The total does not add up.' }],
  };

  it('shows a bill without items or date, takes a correction and saves it through the server', async () => {
    const server = fakeServer({
      'POST /api/smart/scan-bill': () => ({ success: true, data: bill, parsedData: bill, message: '' }),
      'POST /api/smart/save-scanned-bill': () => ({
        success: true,
        data: { supplier_name: 'Ganesh Hardware', total_amount: 2360, vch_no: '7' },
        message: '✅ Purchase 7 saved.',
      }),
    });
    await view.render(<BillScanner screenName="AiScanner" setScreen={setScreen} settings={{ aiApiKey: 'k-1' }} />);
    await choose(new File(['x'], 'bill.png', { type: 'image/png' }));

    expect(view.text()).toContain('✅ AI Extraction Successful');
    expect(input('supplier_name').value).toBe('Ganesh Hardware');
    expect(input('date').value).toBe('');
    expect(input('date').placeholder).toBe('-');
    expect(bodyRows()).toHaveLength(0);
    expect(view.text()).toContain('The total does not add up.');
    expect(view.text()).toContain('Total Invoice Amount: ₹ 2,360.00');
    const upload = server.requests[0].body as FormData;
    expect(upload.get('apiKey')).toBe('k-1');

    type(input('date'), '5/11/2026');
    await settle();
    await click(button(view.container, 'Post to Purchase Register'));
    await settle();
    expect(server.requests[1].body).toMatchObject({ company_id: '2', date: '2026-11-05', gstin: '27AAPFU0939F1ZV', igst_amount: 360 });
    expect(alerts).toEqual(['✅ Data posted to Purchase Register!\nSupplier: Ganesh Hardware\nAmount: ₹2360\n✅ Purchase 7 saved.']);
    expect(setScreen).toHaveBeenCalledWith('Registers');
  });

  it('stays on the review with the server refusal', async () => {
    fakeServer({
      'POST /api/smart/scan-bill': () => ({ success: true, data: bill, parsedData: bill, message: '' }),
      'POST /api/smart/save-scanned-bill': () => ({ success: false, data: null, message: 'Enter the bill date.' }),
    });
    await view.render(<BillScanner screenName="AiScanner" setScreen={setScreen} settings={{}} />);
    await choose(new File(['x'], 'bill.png'));
    await click(button(view.container, 'Post to Purchase Register'));
    await settle();
    expect(alerts).toEqual(['Enter the bill date.']);
    expect(setScreen).not.toHaveBeenCalled();
    expect(view.text()).toContain('✅ AI Extraction Successful');
  });

  it('reports a failed scan, and a server that does not answer', async () => {
    fakeServer({ 'POST /api/smart/scan-bill': () => ({ success: false, data: null, message: 'The picture is too large.' }) });
    await view.render(<BillScanner screenName="AiScanner" setScreen={setScreen} settings={{}} />);
    await choose(new File(['x'], 'bill.png'));
    fakeServer({ 'POST /api/smart/scan-bill': () => new Error('offline') });
    await choose(new File(['x'], 'bill.png'));
    expect(alerts[0]).toBe('Scan Failed: The picture is too large.');
    expect(alerts[1]).toMatch(/^❌ Server Error!/);
    expect(view.text()).toContain('Click to Upload Vendor Bill (Image)');
  });
});

describe('bank statement scanner', () => {
  const banks = [{ ledger_id: 5, ledger_name: 'HDFC Current', group_name: 'Bank Accounts', opening_balance: 10000, balance_type: 'Dr' }];
  const ledgers = [{ ledger_id: 8, ledger_name: 'Sharma Traders' }, { ledger_id: 9, ledger_name: 'Ramesh Kumar' }];
  const entries = [
    { date: '2026-04-01', narration: 'UPI-RAMESH', reference: 'R1', withdrawal: 0, deposit: 5000, balance_ok: true, suggested_ledger_id: 9, suggested_party: 'Ramesh Kumar' },
    { date: '2026-04-02', narration: 'ODD LINE', reference: '', withdrawal: 0, deposit: 0, balance_ok: false, suggested_ledger_id: null, suggested_party: 'Suspense A/c' },
  ];

  function serve(bankList: unknown[], extra = {}) {
    return fakeServer({
      'GET /api/banking/ledgers': () => ({ success: true, data: bankList, message: '' }),
      'GET /api/ledgers/all/2': () => ({ success: true, data: ledgers, message: '' }),
      'POST /api/smart/scan-bank': () => ({ success: true, data: entries, statement: { balance_chain: 'broken', broken_lines: 1 }, message: '' }),
      ...extra,
    });
  }

  it('keeps the upload closed without a bank ledger', async () => {
    serve([]);
    await view.render(<BankStatementScanner screenName="BankScanner" setScreen={setScreen} settings={{}} />);
    await settle();
    const area = view.container.querySelector<HTMLElement>('.scan-upload')!;
    expect(area.getAttribute('aria-disabled')).toBe('true');
    await click(area);
    expect(alerts).toEqual(['Pehle Bank Account select karein jiska ye statement hai!']);
  });

  it('shows the entries for review and posts them with the chosen ledgers', async () => {
    const server = serve(banks, {
      'POST /api/smart/post-bank-entries': () => ({ success: true, data: { posted: 2, already_in_books: 0 }, message: '✅ 2 entries posted.' }),
    });
    await view.render(<BankStatementScanner screenName="BankScanner" setScreen={setScreen} settings={{}} />);
    await settle();
    expect(view.container.querySelector('select')!.textContent).toContain('HDFC Current\u00a0—\u00a0Bank Accounts | ₹ 10,000.00 Dr');
    await choose(new File(['Date,Narration'], 's.csv'));

    expect(view.text()).toContain('✅ AI Extraction Completed (2 Entries)');
    expect(view.text()).toContain('"ODD LINE"');
    const cells = Array.from(bodyRows()[1].querySelectorAll('td.num')).map((cell) => cell.textContent);
    expect(cells).toEqual(['-', '-']);
    expect(bodyRows()[1].className).toContain('scan-row-broken');
    expect(view.text()).toContain('does not follow on 1 line(s)');

    type(view.container.querySelector<HTMLSelectElement>('[aria-label="Ledger of line 2"]')!, '8');
    await settle();
    await click(button(view.container, '💾 Post Entries to Ledger'));
    await settle();
    const posted = server.requests.find((request) => request.path === '/api/smart/post-bank-entries')!.body as {
      ledger_id: number;
      entries: { ledger_id: number | null }[];
    };
    expect(posted.ledger_id).toBe(5);
    expect(posted.entries.map((entry) => entry.ledger_id)).toEqual([9, 8]);
    expect(alerts).toEqual(['✅ Total 2 entries successfully posted to Ledger!\n\n(Unknown parties went to Suspense A/c)\n✅ 2 entries posted.']);
    expect(setScreen).toHaveBeenCalledWith('Registers');
  });
});
