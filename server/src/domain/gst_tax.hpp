#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavrello::domain {

// GST arithmetic of a trading document (invoice, note, rejection), in
// paise. The entry screen computes the same figures the same way (its
// figures file, ui/documents/invoice/figures.ts, and the shared cases in
// testdata/invoice_arithmetic.json): the typed figures are read exactly to
// six decimals (domain/decimal_figure), every line figure is rounded to the
// paisa once, half away from zero, and the document totals are the sums of
// the rounded line figures, so the screen, the lines and the postings agree
// to the paisa.
//
// Fixed-point inputs: quantities, rates and percentages in millionths
// (micro units, 18 % = 18'000'000).

// One line as entered: goods (item) or a lump-sum ledger line (freight,
// packing, a discount as a negative amount, a service).
struct TaxLineInput {
  bool is_ledger = false;
  std::int64_t qty_micro = 0;       // goods
  std::int64_t rate_micro = 0;      // goods: rupees a unit
  std::int64_t discount_micro = 0;  // goods: percent of quantity x rate
  std::int64_t amount_paise = 0;    // ledger lines: signed amount
  std::int64_t gst_rate_micro = 0;  // percent, the whole rate (CGST + SGST, or IGST)
  bool is_rcm = false;              // ledger lines: reverse charge
};

struct TaxLineResult {
  // Goods: quantity x rate less the discount. Ledger lines: the amount.
  std::int64_t amount_paise = 0;
  // The line's GST taxable value. Goods carry their share of the untaxed
  // charges; an untaxed charge itself (spread over the goods) carries 0, as
  // its value is already inside the goods lines.
  std::int64_t taxable_paise = 0;
  std::int64_t cgst_paise = 0;
  std::int64_t sgst_paise = 0;
  std::int64_t igst_paise = 0;
  bool spread = false;  // an untaxed charge shared out over the goods
};

struct DocumentTax {
  std::vector<TaxLineResult> lines;  // in input order
  std::int64_t taxable_paise = 0;    // the document's taxable value
  // Tax charged on the document (reverse-charge lines excluded).
  std::int64_t cgst_paise = 0;
  std::int64_t sgst_paise = 0;
  std::int64_t igst_paise = 0;
  // Tax on reverse-charge lines: payable by the recipient, not part of the
  // document's total.
  std::int64_t rcm_cgst_paise = 0;
  std::int64_t rcm_sgst_paise = 0;
  std::int64_t rcm_igst_paise = 0;

  // Taxable value plus the tax charged: the total before any round-off.
  std::int64_t exactTotalPaise() const { return taxable_paise + cgst_paise + sgst_paise + igst_paise; }
};

// The largest amount one goods line may come to: the largest invoice total
// (1e13 rupees), so the sums of a document's lines stay far inside 64 bits.
inline constexpr std::int64_t kMaxLineAmountPaise = 1'000'000'000'000'000LL;

// Quantity x rate less the discount percent, rounded to the paisa; absent
// when it would exceed kMaxLineAmountPaise in size.
std::optional<std::int64_t> goodsAmountPaise(std::int64_t qty_micro, std::int64_t rate_micro,
                                             std::int64_t discount_micro);

// Tax at a rate (percent in micro units) on a signed taxable value: a
// negative value (a discount line) gives a negative tax of the same size as
// on its absolute value.
std::int64_t taxAtRateMicroPaise(std::int64_t taxable_paise, std::int64_t gst_rate_micro);
// The same with the rate in hundredths of a percent (1800 = 18 %).
std::int64_t taxAtRatePaise(std::int64_t taxable_paise, std::int64_t gst_rate_centi);

// CGST and SGST halves of a tax. An odd paisa goes to CGST (in magnitude:
// -5 paise split as CGST -3, SGST -2), so the halves always add up.
struct TaxHalves {
  std::int64_t cgst_paise = 0;
  std::int64_t sgst_paise = 0;
};
TaxHalves splitIntoHalves(std::int64_t tax_paise);

// The rules of the entry screen, line by line:
// - goods lines count when their quantity is above zero (a line whose
//   amount is out of range counts 0: callers refuse it first);
// - ledger lines that are not reverse charge and have no GST rate are
//   untaxed charges: they are shared out over the goods lines in proportion
//   to the goods' amounts (each share rounded so the shares add up exactly
//   to the charges), and are taxed at each goods line's rate; with no
//   goods, they join the taxable value as they stand, without tax;
// - other ledger lines are taxed on their own amount at their own rate;
//   reverse-charge lines add their amount to the taxable value and their tax
//   to the rcm_ figures only;
// - `local` splits each tax into CGST and SGST halves, else all is IGST.
DocumentTax computeDocumentTax(std::span<const TaxLineInput> lines, bool local);

// A total rounded to a whole rupee, halves going up toward positive
// infinity (100.50 -> 101.00, -100.50 -> -100.00), as the auto round-off
// of the entry screen and the print do.
std::int64_t roundToRupeeHalfUp(std::int64_t paise);

}  // namespace tavrello::domain
