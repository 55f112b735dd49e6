/*
 * Turns a parsed e-invoice into the request body for a purchase voucher. Fixed-point figures
 * (paise, hundredths of a percent, millionths) are written as decimal text through microText. A
 * line becomes a goods line when its quantity is positive and naming.item_named finds a stock
 * item; otherwise it becomes a lump line on the purchase ledger at its taxable value.
 * Invoice-level other charges and discount are added as untaxed lines. The invoice number serves
 * as voucher, supplier and vendor bill number.
 */
#include "app/einvoice_purchase.hpp"

#include <cstdlib>

#include "domain/money.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

// A figure in millionths as decimal text ("12.5", "-3", "0.333333").
std::string microText(std::int64_t micro) {
  const bool negative = micro < 0;
  const auto magnitude = static_cast<std::uint64_t>(negative ? -micro : micro);
  auto text = std::to_string(magnitude / 1'000'000);
  auto fraction = std::to_string(magnitude % 1'000'000);
  // The fraction is padded to six digits and trailing zeros are dropped: 12,500,000 gives "12" and
  // "500000", then "12.5", and 50 gives "0.00005".
  fraction.insert(0, 6 - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return negative ? "-" + text : text;
}

// Paise and hundredths of a percent are both hundredths, so multiplying by 10,000 gives
// millionths: 1234 paise is "12.34", and a rate of 1800 is "18".
std::string paiseText(std::int64_t paise) { return microText(paise * 10'000); }
std::string rateText(std::int64_t rate_centi) { return microText(rate_centi * 10'000); }

json ledgerLine(const std::string& ledger, std::int64_t paise, std::int64_t rate_centi) {
  // A lump line is one unit of "L/S" whose rate is the whole amount.
  return {{"item_name", ledger}, {"unit", "L/S"}, {"qty", 1}, {"rate", paiseText(paise)},
          {"tax_percent", rateText(rate_centi)}};
}

json goodsLine(const std::string& item, const domain::EInvoiceLine& line) {
  // The discount as a percentage of the gross, to six decimals: the path
  // recomputes the taxable value from it within its rounding allowance.
  std::int64_t discount_micro = 0;
  // Example: gross 10,000 paise and discount 333 give 333 × 100 × 1,000,000 / 10,000 = 3,330,000
  // millionths, or "3.33" percent. The 128-bit product keeps large amounts from overflowing before
  // the division.
  if (line.gross_paise > 0 && line.discount_paise > 0) {
    discount_micro = domain::divideRoundingHalfAwayFromZero(
        static_cast<__int128>(line.discount_paise) * 100 * 1'000'000, line.gross_paise);
  }
  return {{"item_name", item},
          {"description", line.description},
          {"unit", line.unit},
          {"qty", microText(line.qty_micro)},
          {"rate", microText(line.unit_price_micro)},
          {"discount_percent", microText(discount_micro)},
          {"tax_percent", rateText(line.gst_rate_centi)}};
}

}  // namespace

std::string inboxNarration(const std::string& source, bool hard_copy_received) {
  return "Synced via Tavrello B2B (" + source + "). Hard Copy: " + (hard_copy_received ? "Received" : "Pending");
}

json purchaseBodyOf(const domain::EInvoice& invoice, std::int64_t company_id, std::int64_t ledger_id,
                    const std::string& source, bool hard_copy_received, const PurchaseNaming& naming) {
  json items = json::array();
  for (const auto& line : invoice.lines) {
    // Lines with no positive quantity are never looked up as stock items.
    const auto item = line.qty_micro > 0 ? naming.item_named(line.description) : std::nullopt;
    if (item) {
      items.push_back(goodsLine(*item, line));
    } else if (line.taxable_paise > 0) {
      items.push_back(ledgerLine(naming.purchase_ledger, line.taxable_paise, line.gst_rate_centi));
    }
  }
  if (invoice.other_charges_paise != 0) items.push_back(ledgerLine(naming.purchase_ledger, invoice.other_charges_paise, 0));
  // The invoice discount is negated so that it lowers the purchase.
  if (invoice.discount_paise != 0) items.push_back(ledgerLine(naming.purchase_ledger, -invoice.discount_paise, 0));
  return {{"company_id", company_id},
          {"vch_type", "Purchase"},
          {"vch_no", invoice.invoice_no},
          {"ledger_id", ledger_id},
          {"gst_no", invoice.seller.gstin},
          {"total_amount", paiseText(invoice.total_paise)},
          {"voucher_date", invoice.invoice_date},
          {"items", std::move(items)},
          {"narration", inboxNarration(source, hard_copy_received)},
          {"supplier_invoice_no", invoice.invoice_no},
          {"vendor_bill_no", invoice.invoice_no},
          {"vendor_bill_date", invoice.invoice_date},
          {"irn_number", invoice.irn},
          {"edit_vch_no", nullptr}};
}

}  // namespace tavrello::app
