#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/money.hpp"

namespace tavrello::domain {

// Reading a supplier's GST bill from its text (a PDF's text layer or what
// character recognition made of a photo) by rules: labels, patterns and
// the arithmetic a tax invoice must obey. Every field says how sure the
// reading is, and every figure is checked against the others, so the
// person reviewing it knows where to look.

enum class FieldState { Found, Guessed, Missing };
std::string_view fieldStateName(FieldState state);  // "found", "guessed", "missing"

struct ReadText {
  FieldState state = FieldState::Missing;
  std::string value;
};

struct ReadAmount {
  FieldState state = FieldState::Missing;
  Paise value;
  std::optional<std::int64_t> rate_centi;  // "@ 9%" printed beside a tax
};

struct ReadBillLine {
  std::string item_name;
  std::string hsn_code;
  std::int64_t qty_milli = 0;  // thousandths
  Paise rate;
  Paise total;
  bool arithmetic_ok = true;  // quantity x rate = total, to the rupee
};

// One cross-check: what was compared, and whether it held.
struct BillCheck {
  std::string name;  // "gstin", "halves", "cgst_rate", "igst_rate", "total", "items", "tax_kind", "gst_rate"
  bool ok = true;
  std::string message;
};

struct ReadBill {
  ReadText supplier_name;
  ReadText gstin;       // the supplier's: the first valid one that is not our own
  ReadText invoice_no;
  ReadText date;        // YYYY-MM-DD
  ReadAmount taxable;
  ReadAmount cgst;
  ReadAmount sgst;
  ReadAmount igst;
  ReadAmount round_off;
  ReadAmount total;
  std::optional<std::int64_t> gst_rate_centi;  // the bill's rate, from its taxes over its taxable value
  std::vector<ReadBillLine> items;
  std::vector<std::string> other_gstins;  // the buyer's and any others printed
  std::vector<BillCheck> checks;

  bool allChecksPass() const;
};

// `own_gstin` is the company's own (printed on the bill as the buyer's);
// empty when it has none.
ReadBill readBillText(std::string_view text, std::string_view own_gstin);

// GSTINs in a text, with the usual misreadings of character recognition
// (O for 0, I for 1, S for 5...) repaired where the position's kind calls
// for it; only those whose check character holds, in order of appearance.
std::vector<std::string> findVerifiedGstins(std::string_view text);

}  // namespace tavrello::domain
