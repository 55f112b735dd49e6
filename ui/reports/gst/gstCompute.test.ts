import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  b2clLimit,
  computeInward,
  computeOutward,
  financialYearLabel,
  matchesFilters,
  netPayable,
  outwardScreen,
  summarize,
  table31,
  type GstDocument,
  type GstTotals,
} from './gstCompute';
import { documentLines, gstHome, lineRate, lineTaxable } from './gstDocument';

const MP = gstHome('23');
const MAHARASHTRA = gstHome('27');
const GSTIN_MP = '23AAACV1234F1Z5';
const GSTIN_MH = '27AAACV1234F1Z5';

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

/**
 * A document of one line at `rate` per cent: either `taxable` with the total
 * it makes, or an exact `total` with the line's share of it.
 */
function invoice(fields: GstDocument & { taxable?: number; total?: number; rate?: number }): GstDocument {
  const { taxable, total, rate = 0, ...rest } = fields;
  if (total !== undefined) return { total_amount: total, items: [{ total: total / (1 + rate / 100), tax_percent: rate }], ...rest };
  if (taxable === undefined) return rest;
  return { total_amount: taxable * (1 + rate / 100), items: [{ total: taxable, tax_percent: rate }], ...rest };
}

const r2 = (value: number) => Math.round(value * 100) / 100;

describe('the company state', () => {
  it.each([
    ['23', '23', 'Madhya Pradesh'],
    ['27', '27', 'Maharashtra'],
    [7, '07', 'Delhi'],
    [undefined, '23', 'Madhya Pradesh'],
    ['', '23', 'Madhya Pradesh'],
    ['XX', '23', 'Madhya Pradesh'],
  ])('home state %s is code %s (%s)', (answer, code, name) => {
    expect(gstHome(answer)).toEqual({ code, name });
  });
});

describe('reading the lines', () => {
  it.each<[string, unknown, number]>([
    ['a list', [{ total: 1 }, { total: 2 }], 2],
    ['a JSON text of a list', JSON.stringify([{ total: 1 }, { total: 2 }, { total: 3 }]), 3],
    ['a single line', { total: 5 }, 1],
    ['nothing', undefined, 0],
    ['an empty text', '', 0],
  ])('%s', (_case, items, count) => {
    expect(documentLines(items, 'label')).toHaveLength(count);
  });

  it('an unreadable text gives no lines and says which return', () => {
    expect(documentLines('[{broken', 'GSTR-1 JSON Parse Error:')).toEqual([]);
    expect(console.error).toHaveBeenCalledWith('GSTR-1 JSON Parse Error:', expect.any(SyntaxError));
  });

  it.each<[string, Record<string, unknown>, boolean, number]>([
    ['total first', { total: 100, amount: 200 }, false, 100],
    ['then amount', { amount: 200, taxable_amount: 300 }, false, 200],
    ['then taxable_amount', { taxable_amount: 300 }, false, 300],
    ['inward lines also read taxable', { taxable: 400, qty: 2, rate: 10 }, true, 400],
    ['outward lines do not', { taxable: 400, qty: 2, rate: 10 }, false, 20],
    ['quantity times rate', { qty: 3, rate: 50 }, false, 150],
    ['a missing quantity is one', { rate: 70 }, false, 70],
  ])('line taxable: %s', (_case, line, inward, taxable) => {
    expect(lineTaxable(line, inward)).toBe(taxable);
  });

  it.each<[Record<string, unknown>, number]>([
    [{ tax_percent: 18, gst_rate: 5 }, 18],
    [{ gst_rate: 5, taxRate: 12 }, 5],
    [{ taxRate: 12, gst: 28 }, 12],
    [{ gst: 28, tax: 3 }, 28],
    [{ tax: 3 }, 3],
    [{}, 0],
  ])('line rate of %j is %d', (line, rate) => {
    expect(lineRate(line)).toBe(rate);
  });
});

describe('outward documents', () => {
  it.each<[string, GstDocument, string]>([
    ['an unregistered buyer in another state above the old limit', { state: 'Maharashtra', vch_date: '2024-07-10', total: 300000, rate: 18 }, 'B2CL'],
    ['the same at 2,50,000 before August 2024', { state: 'Maharashtra', vch_date: '2024-07-10', total: 250000, rate: 18 }, 'B2CS'],
    ['1,50,000 on 31 July 2024 is still small', { state: 'Maharashtra', vch_date: '2024-07-31', total: 150000, rate: 18 }, 'B2CS'],
    ['1,50,000 on 1 August 2024 is large', { state: 'Maharashtra', vch_date: '2024-08-01', total: 150000, rate: 18 }, 'B2CL'],
    ['exactly 1,00,000 from August 2024 is small', { state: 'Maharashtra', vch_date: '2025-01-10', total_amount: 100000, items: [{ total: 84745.76 }] }, 'B2CS'],
    ['just above 1,00,000 is large', { state: 'Maharashtra', vch_date: '2025-01-10', total_amount: 100000.01, items: [{ total: 84745.77 }] }, 'B2CL'],
    ['a buyer in the home state is always small', { state: 'Madhya Pradesh', vch_date: '2025-01-10', total: 300000, rate: 18 }, 'B2CS'],
    ['a local buyer without tax is nil rated', { state: 'Madhya Pradesh', vch_date: '2025-01-10', taxable: 300000, rate: 0 }, 'NIL'],
    ['a registered buyer is B2B', { gst_number: GSTIN_MH, taxable: 1000, rate: 18 }, 'B2B'],
    ['GSTIN read from gstin', { gstin: GSTIN_MH, taxable: 1000, rate: 18 }, 'B2B'],
    ['"URD" is not registered', { gst_number: 'URD', state: 'Madhya Pradesh', taxable: 1000, rate: 18 }, 'B2CS'],
    ['a short GSTIN is not registered', { gst_number: '23AAACV1234', taxable: 1000, rate: 18 }, 'B2CS'],
    ['a negative total of a registered party is CDNR', { gst_number: GSTIN_MP, total_amount: -1180, items: [{ total: -1000, tax_percent: 18 }] }, 'CDNR'],
    ['a negative total of an unregistered party is CDNUR', { state: 'Gujarat', total_amount: -1180, items: [{ total: -1000, tax_percent: 18 }] }, 'CDNUR'],
    ['the type credit note in any case', { vch_type: 'CREDIT NOTE', gst_number: GSTIN_MP, taxable: 1000, rate: 18 }, 'CDNR'],
    ['an export', { supply_type: 'EXPORT', country: 'Nepal', taxable: 50000, rate: 0 }, 'EXP'],
    ['an export with IGST paid', { supply_type: 'EXPORT', taxable: 50000, rate: 18 }, 'EXP'],
    ['a credit note on an export stays a note', { supply_type: 'EXPORT', total_amount: -500, items: [{ total: -500, tax_percent: 0 }] }, 'CDNUR'],
    ['a supply to an SEZ unit', { supply_type: 'SEZ', gst_number: GSTIN_MP, taxable: 1000, rate: 18 }, 'B2B'],
    ['a deemed export', { supply_type: 'DEEMED', gst_number: GSTIN_MH, taxable: 1000, rate: 18 }, 'B2B'],
  ])('%s', (_case, doc, section) => {
    expect(computeOutward(invoice(doc), MP).section).toBe(section);
  });

  it.each([
    ['2024-07-31', 250000],
    ['2024-08-01', 100000],
    ['2025-06-30T00:00:00', 100000],
    ['', 100000],
  ])('the B2C large limit on %s is %d', (date, limit) => {
    expect(b2clLimit(date)).toBe(limit);
  });

  it.each<[string, GstDocument, [number, number, number]]>([
    ['GSTIN of the home state: CGST and SGST', { gst_number: GSTIN_MP, taxable: 1000, rate: 18 }, [0, 90, 90]],
    ['GSTIN of another state: IGST', { gst_number: GSTIN_MH, taxable: 1000, rate: 18 }, [180, 0, 0]],
    ['unregistered, home state by name', { state: ' madhya pradesh ', taxable: 1000, rate: 18 }, [0, 90, 90]],
    ['unregistered without a state: local', { taxable: 1000, rate: 18 }, [0, 90, 90]],
    ['unregistered elsewhere', { state: 'Gujarat', taxable: 1000, rate: 18 }, [180, 0, 0]],
    ['an SEZ unit in the home state pays IGST', { supply_type: 'SEZ', gst_number: GSTIN_MP, taxable: 1000, rate: 18 }, [180, 0, 0]],
    ['an export without an address pays IGST', { supply_type: 'EXPORT', taxable: 1000, rate: 18 }, [180, 0, 0]],
  ])('%s', (_case, doc, [igst, cgst, sgst]) => {
    const { doc: computed } = computeOutward(invoice(doc), MP);
    expect([r2(computed.calc_igst), r2(computed.calc_cgst), r2(computed.calc_sgst)]).toEqual([igst, cgst, sgst]);
  });

  it('the company state decides, not a fixed Madhya Pradesh', () => {
    const local = computeOutward(invoice({ gst_number: GSTIN_MH, taxable: 1000, rate: 18 }), MAHARASHTRA).doc;
    expect([local.calc_igst, local.calc_cgst]).toEqual([0, 90]);
    const byName = computeOutward(invoice({ state: 'Maharashtra', taxable: 1000, rate: 18 }), MAHARASHTRA).doc;
    expect(byName.calc_cgst).toBe(90);
    const madhyaPradesh = computeOutward(invoice({ state: 'Madhya Pradesh', vch_date: '2025-01-01', taxable: 200000, rate: 18 }), MAHARASHTRA);
    expect(madhyaPradesh.doc.calc_igst).toBe(36000);
    expect(madhyaPradesh.section).toBe('B2CL');
  });

  it.each<[string, GstDocument, boolean, number, number]>([
    ['1180 alone is 1000 and 180', { total_amount: 1180 }, true, 1000, 180],
    ['1180 alone elsewhere is IGST', { total_amount: 1180, state: 'Gujarat' }, false, 1000, 180],
    ['lines of 1000 without rates in 1200 leave 200 of tax', { total_amount: 1200, items: [{ total: 600 }, { total: 400 }] }, true, 1000, 200],
    ['lines within 0.1 of the total: 18 per cent inside', { total_amount: 1000.05, items: [{ total: 1000 }] }, true, 1000.05 / 1.18, 1000.05 - 1000.05 / 1.18],
    ['the document taxes when the lines give none', { total_amount: 1180, items: [{ total: 1000 }], igst_amount: 180 }, false, 1000, 180],
    ['total_igst is read too', { total_amount: 1180, total_igst: 180, state: 'Gujarat' }, false, 1180, 180],
    ['lines that state 0 per cent are not given 18', { total_amount: 1000, items: [{ total: 1000, tax_percent: 0, taxability: 'Nil Rate' }] }, true, 1000, 0],
    ['exempt lines without a rate are not given 18 either', { total_amount: 500, items: [{ total: 500, taxability: 'Exempt' }] }, true, 500, 0],
    ['a total read from grand_total', { grand_total: 2360 }, true, 2000, 360],
    ['no tax is guessed for a credit note', { total_amount: -1180 }, true, -1180, 0],
  ])('%s', (_case, doc, local, taxable, tax) => {
    const { doc: computed } = computeOutward(doc, MP);
    expect(computed.calc_taxable).toBeCloseTo(taxable, 6);
    expect(computed.calc_total_tax).toBeCloseTo(tax, 6);
    if (tax !== 0) {
      expect(local ? computed.calc_igst : computed.calc_cgst + computed.calc_sgst).toBe(0);
    }
    expect(computed.calc_total_amt).toBe(Number(doc.total_amount ?? doc.grand_total));
  });

  it('a credit note opens the credit note screen, a sale the sales screen', () => {
    expect(outwardScreen(computeOutward({ gst_number: GSTIN_MP, total_amount: -1180 }, MP).doc)).toBe('CreditNote');
    expect(outwardScreen(computeOutward({ vch_type: 'Credit Note', total_amount: 1180 }, MP).doc)).toBe('CreditNote');
    expect(outwardScreen(computeOutward({ total_amount: 1180 }, MP).doc)).toBe('Sales');
  });
});

describe('inward documents', () => {
  it('a reverse-charge purchase of 10000 at 18 per cent inside the state: 900 each owed and credited, nothing to pay', () => {
    const purchase = { gst_number: GSTIN_MP, total_amount: 10000, items: [{ total: 10000, tax_percent: 18, is_rcm: 1 }] };
    const { totals } = summarize([], [purchase], [], MP);
    expect(totals).toMatchObject({ rcmTaxable: 10000, rcmCgst: 900, rcmSgst: 900, rcmIgst: 0, itcCgst: 900, itcSgst: 900, inTaxable: 10000 });
    expect([totals.netCgst, totals.netSgst, totals.netTotal]).toEqual([0, 0, 0]);

    // Beside a sale, the payable is the sale's tax alone.
    const sale = { gst_number: GSTIN_MP, taxable: 5000, rate: 18 };
    const withSale = summarize([invoice(sale)], [purchase], [], MP).totals;
    expect([withSale.netCgst, withSale.netSgst]).toEqual([450, 450]);
  });

  it.each<[string, GstDocument, { rcm: boolean; ordinary: number; rcmTax: number; taxable: number }]>([
    ['ordinary lines', { gst_number: GSTIN_MH, total_amount: 1180, items: [{ taxable: 1000, tax_percent: 18 }] }, { rcm: false, ordinary: 180, rcmTax: 0, taxable: 1000 }],
    ['one reverse-charge line makes the document reverse charge', { gst_number: GSTIN_MH, items: [{ total: 1000, gst_rate: 18 }, { total: 500, gst_rate: 5, is_rcm: 'TRUE' }] }, { rcm: true, ordinary: 180, rcmTax: 25, taxable: 1500 }],
    ['document taxes, the document marked reverse charge', { gst_number: GSTIN_MP, total_amount: 1000, is_rcm: true, cgst: 90, sgst: 90 }, { rcm: true, ordinary: 0, rcmTax: 180, taxable: 1000 }],
    ['a registered supplier with a total only: 18 per cent inside', { gst_number: GSTIN_MP, total_amount: 1180 }, { rcm: false, ordinary: 180, rcmTax: 0, taxable: 1000 }],
    ['an unregistered supplier with a total only: no tax', { gst_number: '', total_amount: 1180 }, { rcm: false, ordinary: 0, rcmTax: 0, taxable: 1180 }],
  ])('%s', (_case, doc, expected) => {
    const result = computeInward(doc, MP);
    expect(result.reverseCharge).toBe(expected.rcm);
    expect(r2(result.ordinary.igst + result.ordinary.cgst + result.ordinary.sgst)).toBe(expected.ordinary);
    expect(r2(result.rcm.igst + result.rcm.cgst + result.rcm.sgst)).toBe(expected.rcmTax);
    expect(r2(result.doc.calc_taxable)).toBe(expected.taxable);
    expect(r2(result.doc.calc_total_tax)).toBe(expected.ordinary + expected.rcmTax);
  });

  it('the lines of an inward document may come as text; unreadable ones say so', () => {
    const result = computeInward({ gst_number: GSTIN_MH, items: '{oops', total_amount: 0 }, MP);
    expect(result.doc.calc_total_tax).toBe(0);
    expect(console.error).toHaveBeenCalledWith('Item Parse Error GSTR2', expect.any(SyntaxError));
  });
});

describe('net tax payable', () => {
  const base: GstTotals = summarize([], [], [], MP).totals;

  it.each<[string, Partial<GstTotals>, [number, number, number, number]]>([
    ['each head against its own credit', { regIgst: 1000, regCgst: 100, regSgst: 100, itcCgst: 40, itcSgst: 40 }, [1000, 60, 60, 1120]],
    ['CGST credit left after CGST pays IGST; it never pays SGST', { regIgst: 1000, regCgst: 100, regSgst: 100, itcCgst: 500, itcSgst: 50 }, [600, 0, 50, 650]],
    ['IGST credit left after IGST pays CGST and SGST', { regCgst: 423, regSgst: 423, itcIgst: 4740 }, [0, 0, 0, 0]],
    ['other supplies and reverse charge add up', { otherIgst: 10, rcmIgst: 20, itcIgst: 5 }, [25, 0, 0, 25]],
  ])('%s', (_case, totals, [igst, cgst, sgst, total]) => {
    expect(netPayable({ ...base, ...totals })).toEqual({ netIgst: igst, netCgst: cgst, netSgst: sgst, netTotal: total });
  });
});

describe('the whole period', () => {
  const outward = [
    invoice({ gst_number: GSTIN_MH, vch_no: 'S/1', taxable: 10000, rate: 18 }),
    invoice({ state: 'Madhya Pradesh', vch_no: 'S/2', taxable: 2000, rate: 5 }),
    invoice({ supply_type: 'EXPORT', vch_no: 'S/3', taxable: 5000, rate: 18 }),
    invoice({ state: 'Madhya Pradesh', vch_no: 'S/4', taxable: 700, rate: 0 }),
    invoice({ gst_number: GSTIN_MH, vch_no: 'CN/1', vch_type: 'Credit Note', taxable: -1000, rate: 18 }),
    null as unknown as GstDocument,
  ];
  const inward = [{ gst_number: GSTIN_MP, total_amount: 3540, is_rcm: 1, items: [{ total: 3000, tax_percent: 18, is_rcm: 1 }] }];

  it('sections count their documents; a document that cannot be computed is left out', () => {
    const summary = summarize(outward, inward, [], MP);
    const counts = Object.fromEntries(summary.sections.filter((section) => section.count > 0).map((section) => [section.id, section.count]));
    expect(counts).toEqual({ B2B: 1, B2CS: 1, EXP: 1, NIL: 1, CDNR: 1 });
    expect(summary.sections.map((section) => section.id).slice(0, 5)).toEqual(['B2B', 'B2CL', 'EXP', 'CDNR', 'CDNUR']);
    expect(console.error).toHaveBeenCalledWith('Row Calc Error', expect.any(TypeError));
    const b2b = summary.sections[0];
    expect([b2b.taxable, b2b.igst, b2b.tax, b2b.invoice]).toEqual([10000, 1800, 1800, 11800]);
    // Registered kind: B2B, exports and registered notes; other: B2CS and nil.
    expect(summary.totals).toMatchObject({ regTaxable: 14000, regIgst: 2520, otherTaxable: 2700, otherCgst: 50, otherSgst: 50 });
  });

  it('table 3.1: zero-rated and nil supplies out of row (a), into rows (b) and (c); the total keeps all', () => {
    const rows = table31(summarize(outward, inward, [], MP));
    const figures = (row: { taxable: number; igst: number; cgst: number; sgst: number; tax: number }) =>
      [row.taxable, row.igst, row.cgst, row.sgst, row.tax].map(r2);
    expect(figures(rows.outwardTaxable)).toEqual([11000, 1620, 50, 50, 1720]);
    expect(figures(rows.zeroRated)).toEqual([5000, 900, 0, 0, 900]);
    expect(figures(rows.nilExempt)).toEqual([700, 0, 0, 0, 0]);
    expect(figures(rows.reverseCharge)).toEqual([3000, 0, 270, 270, 540]);
    expect(figures(rows.total)).toEqual([19700, 2520, 320, 320, 3160]);
  });

  it('the HSN totals are the sums of the lines', () => {
    const { hsn } = summarize([], [], [{ taxable_value: 100, igst: 18 }, { taxable_value: '50', cgst: 2.5, sgst: 2.5 }], MP);
    expect(hsn).toEqual({ count: 2, taxable: 150, igst: 18, cgst: 2.5, sgst: 2.5, tax: 23 });
  });
});

describe('labels and filters', () => {
  it.each([
    ['2025-02-15', '2024-25'],
    ['2024-04-01', '2024-25'],
    ['2025-03-31', '2024-25'],
    ['2025-04-01', '2025-26'],
    ['1999-12-01', '1999-00'],
    ['', ''],
  ])('a range from %s is FY %s', (from, label) => {
    expect(financialYearLabel(from)).toBe(label);
  });

  it.each<[string, string, string, boolean]>([
    ['', '', 'empty filters pass', true],
    ['s/00', '', 'the number, any case', true],
    ['verma', '', 'the party name', true],
    ['sharma', '', 'another party', false],
    ['', '1234', 'part of the e-way bill', true],
    ['', '999', 'another e-way bill', false],
    ['verma', '1234', 'both', true],
  ])('search "%s", e-way bill "%s": %s', (search, eway, _case, shown) => {
    expect(matchesFilters({ vch_no: 'S/001', party_name: 'Verma Agencies', eway_bill_no: '551234567890' }, search, eway)).toBe(shown);
  });
});
