import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import type { SetScreen } from '../../frame/navigator/screenTypes';
import { button, click, fakeServer, mount, settle, type, type Mounted } from '../../frame/testing/dom';
import { GstReports } from './GstReports';

let view: Mounted;
let setScreen: ReturnType<typeof vi.fn<SetScreen>>;

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  localStorage.setItem('erp_token', 'token-1');
  localStorage.setItem('active_company_id', '4');
  sessionStorage.setItem('erp_out_from', '2025-05-01');
  sessionStorage.setItem('erp_out_to', '2025-05-31');
  setScreen = vi.fn<SetScreen>();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(browser, 'alert').mockImplementation(() => {});
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
});

const REPORT = {
  success: true,
  data: {
    home_state: '23',
    company_gstin: '23AAACV1234F1Z5',
    gstr1: [
      { vch_no: 'S/001', vch_type: 'Sales', vch_date: '2025-05-03', party_name: 'Verma Agencies', gst_number: '27AAACV1234F1Z5', total_amount: 11800, items: [{ total: 10000, tax_percent: 18 }] },
      { vch_no: 'S/002', vch_type: 'Sales', vch_date: '2025-05-09', party_name: 'Walk-in', state: 'Madhya Pradesh', total_amount: 1050, items: [{ total: 1000, tax_percent: 5 }] },
      { vch_no: 'CN/001', vch_type: 'Credit Note', vch_date: '2025-05-20', party_name: 'Verma Agencies', gst_number: '27AAACV1234F1Z5', total_amount: -1180, items: [{ total: -1000, tax_percent: 18 }] },
    ],
    gstr2: [
      {
        vch_no: 'P/001',
        vch_date: '2025-05-04',
        supplier_invoice_no: 'ST/1123',
        supplier_invoice_date: '2025-05-02',
        party_name: 'Gupta Suppliers',
        gst_number: '23AAACG1234F1Z5',
        total_amount: 5900,
        items: [{ total: 5000, tax_percent: 18 }],
      },
    ],
    hsn_summary: [{ hsn_code: '1006', description: 'Rice', qty: 10, taxable_value: 11000, igst: 1800, cgst: 25, sgst: 25, total_value: 12850 }],
  },
};

async function open(routes: Parameters<typeof fakeServer>[0] = {}) {
  const server = fakeServer({ 'POST /api/reports/gst': () => REPORT, ...routes });
  await view.render(<GstReports screenName="GstReports" setScreen={setScreen} />);
  await settle();
  return server;
}

const reportRequests = (server: ReturnType<typeof fakeServer>) => server.requests.filter((request) => request.path === '/api/reports/gst');
const sectionRow = (id: string) => view.container.querySelector(`tr[data-section="${id}"]`) as HTMLElement;
const heading = () => view.container.querySelector('.gst-heading h2')?.textContent;

describe('GST returns screen', () => {
  it.each([
    ['the remembered tab', 'GSTR-3B', 'GSTR-3B: Monthly Return'],
    ['an unknown stored tab gives GSTR-1', 'GSTR-7', 'GSTR-1: Outward Supplies'],
    ['no stored tab gives GSTR-1', null, 'GSTR-1: Outward Supplies'],
  ])('%s', async (_case, stored, shown) => {
    if (stored) sessionStorage.setItem('erp_gst_tab', stored);
    const server = await open();
    expect(heading()).toBe(shown);
    expect(reportRequests(server)[0].body).toEqual({ company_id: '4', from_date: '2025-05-01', to_date: '2025-05-31' });
  });

  it('a tab change is remembered and loads again; the figures of each tab come from the documents', async () => {
    const server = await open();
    expect(view.text()).toContain('FY: 2025-26');
    const b2b = sectionRow('B2B');
    expect(Array.from(b2b.querySelectorAll('td')).map((cell) => cell.textContent)).toEqual([
      '▼ B2B Invoices - 4A, 4B, 4C, 6B, 6C', '1', '10,000.00', '1,800.00', '-', '-', '1,800.00', '11,800.00',
    ]);
    expect(sectionRow('CDNR').textContent).toContain('-1,180.00');
    expect(sectionRow('B2CL').querySelectorAll('td')[1].textContent).toBe('-');

    await click(button(view.container, 'GSTR-3B'));
    await settle();
    expect(sessionStorage.getItem('erp_gst_tab')).toBe('GSTR-3B');
    expect(reportRequests(server)).toHaveLength(2);
    // Output IGST 1800 - 180 on the note; CGST and SGST 25 each against 450
    // of credit, whose 425 left on each head pays IGST: 1620 - 850 in cash.
    const net = Array.from(view.container.querySelectorAll('table[aria-label="GSTR-3B"] .gst-net-row td')).map((cell) => cell.textContent);
    expect(net).toEqual(['Net Tax Payable (3.1 - 4)', '', '₹ 770.00', '₹ 0.00', '₹ 0.00', '0.00', '₹ 770.00']);
    const setOff = (head: string) =>
      Array.from(view.container.querySelectorAll(`table[aria-label="GSTR-3B set-off"] tr[data-head="${head}"] td`)).map((cell) => cell.textContent);
    expect(setOff('igst')).toEqual(['IGST', '1,620.00', '0.00', '425.00', '425.00', '770.00']);
    expect(setOff('cgst')).toEqual(['CGST', '25.00', '0.00', '25.00', '—', '0.00']);
    expect(setOff('sgst')).toEqual(['SGST / UTGST', '25.00', '0.00', '—', '25.00', '0.00']);
    expect(setOff('left')).toEqual(['Credit Carried Forward', '', '0.00', '0.00', '0.00', '']);

    await click(button(view.container, 'GSTR-2A/2B'));
    await settle();
    expect(view.text()).toContain('B2B Invoices (Total Count: 1)');
    // The supplier's own bill number and date; ours beside them.
    const inwardRow = Array.from(view.container.querySelectorAll('.gst-doc-row td')).map((cell) => cell.textContent);
    expect(inwardRow.slice(0, 4)).toEqual(['02-05-2025', 'ST/1123', 'P/001', 'Gupta Suppliers']);
    await click(view.container.querySelector('.gst-doc-row') as HTMLElement);
    expect(setScreen).toHaveBeenLastCalledWith('Purchase', 'P/001');
    for (const key of ['erp_dash_from', 'erp_vch_from', 'erp_out_from']) expect(sessionStorage.getItem(key)).toBe('2025-05-01');
    for (const key of ['erp_dash_to', 'erp_vch_to', 'erp_out_to']) expect(sessionStorage.getItem(key)).toBe('2025-05-31');
  });

  it('a document opens its entry screen by number; the filters narrow the list', async () => {
    await open();
    expect(view.container.querySelectorAll('.gst-doc-row')).toHaveLength(1);
    await click(view.container.querySelector('.gst-doc-row') as HTMLElement);
    expect(setScreen).toHaveBeenLastCalledWith('Sales', 'S/001');

    await click(sectionRow('CDNR'));
    expect(sectionRow('B2B').getAttribute('aria-expanded')).toBe('false');
    await click(view.container.querySelector('.gst-doc-row') as HTMLElement);
    expect(setScreen).toHaveBeenLastCalledWith('CreditNote', 'CN/001');

    type(view.container.querySelector('input[placeholder="🔍 Search Party or Inv..."]') as HTMLInputElement, 'nobody');
    expect(view.container.querySelectorAll('.gst-doc-row')).toHaveLength(0);

    await click(sectionRow('B2CL'));
    expect(view.text()).toContain('No Vouchers found in this category.');
  });

  it('IFF: the B2C, nil and export sections are marked and stay shut; the download asks for IFF', async () => {
    const server = await open({ 'POST /api/reports/gst/json': () => ({ gstin: '23AAACV1234F1Z5', fp: '052025', b2b: [] }) });
    type(view.container.querySelector('select') as HTMLSelectElement, 'IFF');
    expect(heading()).toBe('IFF: Invoice Furnishing Facility');
    const marked = Array.from(view.container.querySelectorAll('tr.gst-section-row'))
      .filter((row) => row.textContent?.startsWith('Not in IFF'))
      .map((row) => (row as HTMLElement).dataset.section);
    expect(marked).toEqual(['B2CL', 'EXP', 'AM_B2CL', 'AM_EXP', 'B2CS', 'NIL', 'AM_B2CS']);
    await click(sectionRow('B2CS'));
    expect(view.text()).not.toContain('No Vouchers found in this category.');
    expect(sectionRow('B2B').textContent?.startsWith('▼')).toBe(true);

    let saved: Blob | null = null;
    vi.spyOn(URL, 'createObjectURL').mockImplementation((object) => {
      saved = object as Blob;
      return 'blob:gst';
    });
    vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
    const names: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      names.push(this.download);
    });
    await click(button(view.container, '⬇️ Download JSON'));
    await settle();
    expect(browser.alert).toHaveBeenCalledWith('⏳ Generating IFF JSON... Please wait.');
    expect(server.requests.at(-1)).toMatchObject({
      method: 'POST',
      path: '/api/reports/gst/json',
      body: { from_date: '2025-05-01', to_date: '2025-05-31', type: 'IFF' },
    });
    expect(names).toHaveLength(1);
    expect(names[0]).toMatch(/^GST_Return_IFF_\d{13}\.json$/);
    // Saved as the server wrote it: the portal file, not an envelope.
    expect(JSON.parse(await saved!.text())).toEqual({ gstin: '23AAACV1234F1Z5', fp: '052025', b2b: [] });
  });

  it.each([
    ['a refusal', () => new Response(JSON.stringify({ success: false, message: 'No GSTIN' }), { status: 400 }), '❌ Error downloading JSON: Failed to generate JSON from Server.'],
    ['no answer', () => Promise.reject(new Error('Failed to fetch')), '❌ Error downloading JSON: Failed to fetch'],
  ])('download failure, %s: the alert, nothing saved', async (_case, answer, alert) => {
    sessionStorage.setItem('erp_gst_tab', 'GSTR-9 (Annual)');
    const server = await open();
    const original = server.fetch.getMockImplementation()!;
    server.fetch.mockImplementation(async (input, init) =>
      String(input).endsWith('/api/reports/gst/json') ? answer() : original(input, init),
    );
    const createUrl = vi.spyOn(URL, 'createObjectURL');
    await click(button(view.container, '📊 Download JSON'));
    await settle();
    expect(browser.alert).toHaveBeenLastCalledWith(alert);
    expect(createUrl).not.toHaveBeenCalled();
  });

  it('a failed load shows every tab empty without an alert', async () => {
    await open({ 'POST /api/reports/gst': () => new Error('connection refused') });
    expect(console.error).toHaveBeenCalledWith('GST Fetch Error:', expect.any(Error));
    expect(sectionRow('B2B').querySelectorAll('td')[1].textContent).toBe('-');
    expect(view.text()).toContain('No Vouchers found in this category.');
    expect(browser.alert).not.toHaveBeenCalled();
  });
});
