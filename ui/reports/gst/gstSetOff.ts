// How the month's input tax credit pays the tax owed, head by head, in the
// order the CGST Act fixes (sections 49(5), 49A and 49B with rule 88A):
//
// 1. IGST credit pays IGST first; what is left of it pays CGST and SGST, and
//    it must be used up before any CGST or SGST credit is touched.
// 2. CGST credit pays CGST, then IGST.
// 3. SGST credit pays SGST, then IGST, but IGST only once no CGST credit is
//    left for it.
// 4. CGST credit never pays SGST, nor SGST credit CGST.
//
// The one choice the law leaves, how the IGST credit left after IGST is
// shared between CGST and SGST: first the part of each that the head's own
// credit cannot cover (CGST before SGST when it cannot cover both), then the
// rest of CGST and then SGST. No other split leaves less to pay in cash.
//
// The server sets off the same way (domain/gst_set_off); both are tested
// against testdata/gst_credit_set_off.json. Amounts are rupees; the
// arithmetic is done in whole paise.

import type { Heads } from './gstDocument';

export interface CreditUsed {
  igstOnIgst: number;
  igstOnCgst: number;
  igstOnSgst: number;
  cgstOnCgst: number;
  cgstOnIgst: number;
  sgstOnSgst: number;
  sgstOnIgst: number;
}

export interface CreditSetOff {
  /** What was owed per head, as set off. */
  liability: Heads;
  used: CreditUsed;
  /** Left to pay in cash per head. */
  cash: Heads;
  /** Credit carried forward per head. */
  creditLeft: Heads;
}

const toPaise = (rupees: number) => Math.round((Number.isFinite(rupees) ? rupees : 0) * 100);
const toRupees = (paise: number) => paise / 100;

function rupeeHeads(heads: Heads): Heads {
  return { igst: toRupees(heads.igst), cgst: toRupees(heads.cgst), sgst: toRupees(heads.sgst) };
}

/**
 * `liability`: output and reverse-charge tax per head; `credit`: the net input
 * tax credit. A head owed below zero (more credit notes than invoices) owes
 * nothing; credit below zero (more debit notes than purchases) is credit
 * reversed, owed on top of that head's liability.
 */
export function setOffCredit(liability: Heads, credit: Heads): CreditSetOff {
  const owed = { igst: 0, cgst: 0, sgst: 0 };
  const left = { igst: 0, cgst: 0, sgst: 0 };
  for (const head of ['igst', 'cgst', 'sgst'] as const) {
    const has = toPaise(credit[head]);
    owed[head] = Math.max(0, toPaise(liability[head]) + Math.max(0, -has));
    left[head] = Math.max(0, has);
  }
  const owedAtStart = { ...owed };
  const use = (from: keyof Heads, on: keyof Heads) => {
    const used = Math.min(left[from], owed[on]);
    left[from] -= used;
    owed[on] -= used;
    return used;
  };

  const igstOnIgst = use('igst', 'igst');
  // What CGST and SGST credit could not pay on their own, IGST credit pays first.
  const cgstShort = Math.min(left.igst, Math.max(0, owed.cgst - left.cgst));
  left.igst -= cgstShort;
  owed.cgst -= cgstShort;
  const sgstShort = Math.min(left.igst, Math.max(0, owed.sgst - left.sgst));
  left.igst -= sgstShort;
  owed.sgst -= sgstShort;
  // The rest of it must still go before CGST and SGST credit is used.
  const igstOnCgst = cgstShort + use('igst', 'cgst');
  const igstOnSgst = sgstShort + use('igst', 'sgst');
  const cgstOnCgst = use('cgst', 'cgst');
  const cgstOnIgst = use('cgst', 'igst');
  const sgstOnSgst = use('sgst', 'sgst');
  const sgstOnIgst = use('sgst', 'igst');

  return {
    liability: rupeeHeads(owedAtStart),
    used: {
      igstOnIgst: toRupees(igstOnIgst),
      igstOnCgst: toRupees(igstOnCgst),
      igstOnSgst: toRupees(igstOnSgst),
      cgstOnCgst: toRupees(cgstOnCgst),
      cgstOnIgst: toRupees(cgstOnIgst),
      sgstOnSgst: toRupees(sgstOnSgst),
      sgstOnIgst: toRupees(sgstOnIgst),
    },
    cash: rupeeHeads(owed),
    creditLeft: rupeeHeads(left),
  };
}

/** The three heads added, to the paisa. */
export function headsTotal(heads: Heads): number {
  return toRupees(toPaise(heads.igst) + toPaise(heads.cgst) + toPaise(heads.sgst));
}
