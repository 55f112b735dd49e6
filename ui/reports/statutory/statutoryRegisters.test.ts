import { describe, expect, it } from 'vitest';
import { msmeCsv, supplierGroups, type MsmeBill } from './msmeGroups';
import { taxRegisterCsv, totalPayable, type TaxEntry } from './tdsRegister';
import { ewayCsv, filteredDocuments, NO_FILTERS, shownEwayNumber, type OutwardDocument } from './ewayRegister';
import { grandTotal, listedVouchers, provisionalCsv, type ProvisionalRegister, type ProvisionalVoucher } from './provisionalRegister';

const bill = (party: string, vch_no: string, amount: number, extra: Partial<MsmeBill> = {}): MsmeBill => ({
  party_name: party,
  pan_no: `${party.slice(0, 5).toUpperCase()}1234F`,
  udyam_no: `UDYAM-${party.slice(0, 2).toUpperCase()}`,
  vch_no,
  purchase_date: '2025-05-01',
  due_days: 60,
  pending_amount: amount,
  reason_for_delay: 'Not paid within the agreed 30 days',
  ...extra,
});

describe('MSME groups', () => {
  it.each([
    ['no bill gives no group', [], []],
    ['two bills of one supplier give one total', [bill('Kiran', 'P-1', 6000.1), bill('Kiran', 'P-2', 0.2)], [['Kiran', 6000.3, 2]]],
    [
      'groups keep the order of their first bill',
      [bill('Zeta', 'Z-1', 10), bill('Alpha', 'A-1', 20), bill('Zeta', 'Z-2', 5)],
      [['Zeta', 15, 2], ['Alpha', 20, 1]],
    ],
  ] as const)('%s', (_name, bills, expected) => {
    const groups = supplierGroups(bills as readonly MsmeBill[]);
    expect(groups.map((group) => [group.name, group.total, group.bills.length])).toEqual(expected);
  });

  it('writes a total line per supplier, then its bills', () => {
    const csv = msmeCsv(supplierGroups([bill('Kiran, Indore', 'P-1', 100), bill('Kiran, Indore', 'P-2', 50.5)]));
    expect(csv.split('\n')).toEqual([
      'Supplier Name,PAN No.,Udyam Reg. No,Bill No.,Purchase Date,Due Days,Pending Amount (Rs),Reason for Delay',
      '"Kiran, Indore","KIRAN1234F","UDYAM-KI","","",,"150.5",""',
      ',"","","P-1","01-05-2025","60 Days",100,"Not paid within the agreed 30 days"',
      ',"","","P-2","01-05-2025","60 Days",50.5,"Not paid within the agreed 30 days"',
      '',
    ]);
  });
});

const tax = (vch_no: string, party: string, base: number, amount: number): TaxEntry => ({
  vch_date: '2025-06-05',
  vch_no,
  party_name: party,
  pan_no: 'AAAPR1234C',
  base_amount: base,
  amount,
});

describe('TDS and TCS registers', () => {
  it.each([
    ['an empty register owes nothing', [], 0],
    ['one deduction', [tax('C-1', 'Ravi', 100000, 2000)], 2000],
    ['amounts add up exactly', [tax('C-1', 'A', 1, 0.1), tax('C-2', 'B', 1, 0.2)], 0.3],
  ] as const)('%s', (_name, entries, total) => {
    expect(totalPayable(entries as readonly TaxEntry[])).toBe(total);
  });

  it('keeps a party name with a comma in its own column and ends with the total', () => {
    const csv = taxRegisterCsv('TDS', [tax('C-1', 'Ravi Contractors, Indore', 100000, 2000)], { from: '2025-06-01', to: '2025-06-30' });
    expect(csv.split('\n')).toEqual([
      'FORM 26Q/24Q (TDS) Register',
      'Period: 01-06-2025 to 30-06-2025',
      '',
      'Date,Voucher No.,Party Name (Deductee/Buyer),PAN Number,Base Amount (Rs),TDS Amount (Rs)',
      '"05-06-2025","C-1","Ravi Contractors, Indore","AAAPR1234C",100000,2000',
      ',,,,TOTAL TDS PAYABLE,2000',
      '',
    ]);
  });
});

const outward = (vch_no: string, party: string, eway: string): OutwardDocument => ({
  vch_date: '2025-06-30',
  vch_no,
  party_name: party,
  eway_bill_no: eway,
  gst_number: '',
  total_amount: 1000,
});

describe('e-way bill report', () => {
  const documents = [
    outward('INV/7', 'Ramesh Kumar', '331001234561'),
    outward('INV/8', 'Ramesh Kumar', '-'),
    outward('S-17', 'Mohan Traders', ''),
  ];
  it.each([
    ['no filter shows everything', NO_FILTERS, ['INV/7', 'INV/8', 'S-17']],
    ['party and number filters must both match', { eway: '', number: 'inv', party: 'RAMESH' }, ['INV/7', 'INV/8']],
    ['part of a party and part of a number', { eway: '', number: '/8', party: 'kumar' }, ['INV/8']],
    ['the e-way bill number', { eway: '3310', number: '', party: '' }, ['INV/7']],
    ['nothing matches', { eway: '', number: 'X', party: '' }, []],
  ] as const)('%s', (_name, filters, numbers) => {
    expect(filteredDocuments(documents, filters).map((document) => document.vch_no)).toEqual(numbers);
  });

  it('shows "-" and empty as Not Generated, and the CSV writes the number as received', () => {
    expect(documents.map(shownEwayNumber)).toEqual(['331001234561', 'Not Generated', 'Not Generated']);
    expect(ewayCsv(documents, { from: '2025-06-01', to: '2025-06-30' }).split('\n')).toEqual([
      'E-Way Bill Register (01-06-2025 to 30-06-2025)',
      '',
      'Date,E-Way Bill No.,Voucher No.,Party Name,GSTIN,Invoice Amount (Rs)',
      '"30-06-2025","331001234561","INV/7","Ramesh Kumar","URD",1000',
      '"30-06-2025","-","INV/8","Ramesh Kumar","URD",1000',
      '"30-06-2025","Not Generated","S-17","Mohan Traders","URD",1000',
      '',
    ]);
  });
});

const voucher = (vch_no: string, party: string, amount: number, flags: Partial<ProvisionalVoucher>): ProvisionalVoucher => ({
  date: '2025-06-10',
  vch_type: 'Payment',
  vch_no,
  party_name: party,
  narration: 'PDC',
  amount,
  is_optional: 0,
  is_post_dated: 0,
  ...flags,
});

describe('provisional vouchers', () => {
  const vouchers = [
    voucher('1', 'Mehta Wholesale', 700, { is_optional: 1 }),
    voucher('2', 'Mehta Wholesale', 1200.5, { is_optional: 1, is_post_dated: 1 }),
    voucher('3', 'Gupta', 300, { is_post_dated: 1 }),
    voucher('PS-1', 'Rice', 0, { vch_type: 'Physical Stock' }),
  ];
  it.each([
    ['optional drafts', 'Optional', '', ['1', '2'], 1900.5],
    ['an optional post-dated voucher is in both registers', 'PostDated', '', ['2', '3'], 1500.5],
    ['physical stock', 'PhysicalStock', '', ['PS-1'], 0],
    ['search by party, any case', 'PostDated', 'gupta', ['3'], 300],
    ['search by amount text', 'Optional', '1200', ['2'], 1200.5],
    ['search by number', 'Optional', '1', ['1', '2'], 1900.5],
  ] as const)('%s', (_name, register, search, numbers, total) => {
    const listed = listedVouchers(vouchers, register as ProvisionalRegister, search);
    expect(listed.map((entry) => entry.vch_no)).toEqual(numbers);
    expect(grandTotal(listed)).toBe(total);
  });

  it('exports the register with its total', () => {
    const csv = provisionalCsv('PostDated', listedVouchers(vouchers, 'PostDated', ''), { from: '2025-06-01', to: '2025-06-30' });
    expect(csv.split('\n')).toEqual([
      'PROVISIONAL VOUCHERS (PostDated)',
      'Period: 2025-06-01 to 2025-06-30',
      '',
      'Date,Vch Type,Vch No,Particulars,Narration,Amount (Rs)',
      '2025-06-10,Payment,2,"Mehta Wholesale","PDC",1200.5',
      '2025-06-10,Payment,3,"Gupta","PDC",300',
      ',,,,TOTAL,1500.5',
      '',
    ]);
  });
});
