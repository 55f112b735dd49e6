#pragma once

// How a month's input tax credit pays its output tax, head by head, in the
// order the CGST Act fixes (sections 49(5), 49A and 49B with rule 88A):
//
// 1. IGST credit pays IGST first; what is left of it pays CGST and SGST,
//    and it must be used up before any CGST or SGST credit is touched.
// 2. CGST credit pays CGST, then IGST.
// 3. SGST credit pays SGST, then IGST, but IGST only once no CGST credit
//    is left for it.
// 4. CGST credit never pays SGST, nor SGST credit CGST; cess credit pays
//    cess only.
//
// The law leaves one choice: how the IGST credit left after IGST is shared
// between CGST and SGST. It goes first to the part of each liability that
// the head's own credit cannot cover (CGST before SGST when it cannot cover
// both), then to the rest of CGST and then SGST. No other split leaves less
// to pay in cash.
//
// Pure arithmetic on paise.

#include <cstdint>

#include "domain/gst_returns.hpp"

namespace tavrello::domain::gst {

struct CreditSetOff {
  // Credit of the first head used against the liability of the second.
  std::int64_t igst_on_igst = 0, igst_on_cgst = 0, igst_on_sgst = 0;
  std::int64_t cgst_on_cgst = 0, cgst_on_igst = 0;
  std::int64_t sgst_on_sgst = 0, sgst_on_igst = 0;
  std::int64_t cess_on_cess = 0;
  TaxFigures liability;    // what was owed per head, as set off
  TaxFigures cash;         // left to pay in cash per head
  TaxFigures credit_left;  // credit carried forward per head

  friend bool operator==(const CreditSetOff&, const CreditSetOff&) = default;
};

// `liability` is the output and reverse-charge tax of the period, `credit`
// the net input tax credit (taxable values are ignored). A head owed below
// zero (more credit notes than invoices) owes nothing; a head of credit
// below zero (more debit notes than purchases) is credit reversed, owed on
// top of that head's liability.
CreditSetOff setOffCredit(const TaxFigures& liability, const TaxFigures& credit);

}  // namespace tavrello::domain::gst
