/*
 * Lists the company's sale lines as register rows and corrects one goods line of a saved sale.
 * `lines` reads sale lines for a date range under a reader and turns each into a flat row through
 * `rowOf`. `correct` loads the sale and the auto round-off setting under a reader, then rewrites
 * the chosen line's quantity, rate and discount. It then rebuilds the invoice body the invoice
 * entry would send, with `edit_vch_no` set, recomputes its grand total with `screenTotal`, and
 * hands it to `invoices_` to save as an alteration.
 */
#include "app/item_sales_service.hpp"

#include <cmath>

#include "app/open_company.hpp"
#include "app/record_fields.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "app/voucher_service.hpp"
#include "domain/calendar.hpp"
#include "domain/decimal_figure.hpp"
#include "domain/echo_text.hpp"
#include "domain/gst_tax.hpp"
#include "domain/money.hpp"
#include "store/sales_analysis_store.hpp"
#include "store/settings_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

double rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

json objectOf(const std::string& text) {
  // Parses without exceptions: malformed text, or JSON that is not an object, yields an empty
  // object, so the field lookups that follow simply find nothing.
  auto parsed = json::parse(text, nullptr, false);
  return parsed.is_object() ? parsed : json::object();
}


// A figure as the invoice reads it: a JSON number or numeric text, in
// millionths. Absent for null or empty text.
std::optional<std::int64_t> figureOf(const json& record, const char* name) {
  const auto found = record.find(name);
  if (found == record.end() || found->is_null()) return std::nullopt;
  std::optional<std::int64_t> micro;
  if (found->is_number()) micro = domain::numberToMicro(found->get<double>());
  if (found->is_string()) {
    // Text of only spaces counts as absent, like null. Text that does not parse, and any other
    // JSON kind such as a boolean, leaves `micro` empty and is refused below.
    if (found->get<std::string>().find_first_not_of(' ') == std::string::npos) return std::nullopt;
    micro = domain::decimalTextToMicro(found->get<std::string>());
  }
  if (!micro) refuseInput(std::string("The ") + name + " must be a number.");
  return micro;
}

double fromMicro(std::int64_t micro) { return static_cast<double>(micro) / static_cast<double>(domain::kMicroPerUnit); }

std::int64_t microOfJson(const json& value) {
  return value.is_number() ? domain::numberToMicro(value.get<double>()).value_or(0) : 0;
}

// The line's figures as the invoice arithmetic reads them.
domain::TaxLineInput taxInputOf(const json& line) {
  domain::TaxLineInput input;
  // A ledger line (unit "L/S") carries its amount in `rate` and has no quantity or discount. Other
  // lines prefer `discount_percent` over `discount`.
  input.is_ledger = line.value("unit", std::string()) == "L/S";
  input.gst_rate_micro = microOfJson(line["tax_percent"]);
  if (input.is_ledger) {
    input.amount_paise = domain::microRupeesToPaise(microOfJson(line["rate"]));
    input.is_rcm = line.value("is_rcm", 0) == 1;
    return input;
  }
  input.qty_micro = microOfJson(line["qty"]);
  input.rate_micro = microOfJson(line["rate"]);
  input.discount_micro = microOfJson(line.contains("discount_percent") ? line["discount_percent"] : line["discount"]);
  return input;
}

// What the invoice entry sends as the grand total: the lines' exact total,
// rounded to a whole rupee (halves up) when it rounds off automatically.
std::int64_t screenTotal(const json& items, bool local, bool auto_round_off) {
  std::vector<domain::TaxLineInput> inputs;
  for (const auto& line : items) inputs.push_back(taxInputOf(line));
  const auto exact = domain::computeDocumentTax(inputs, local).exactTotalPaise();
  if (!auto_round_off) return exact;
  // Halves go up. For example, 12345 paise gives floor(123.95) = 123, so 12300, while 12350 gives
  // floor(124.0) = 124, so 12400.
  return static_cast<std::int64_t>(std::floor((static_cast<double>(exact) + 50.0) / 100.0)) * 100;
}

// Booked as local (CGST and SGST) unless a line carries IGST; an invoice
// without tax totals the same either way.
bool bookedLocal(const json& items) {
  for (const auto& line : items) {
    // A single line with non-zero IGST makes the whole document interstate.
    if (line.value("igst", 0.0) != 0.0) return false;
  }
  return true;
}

// The discount of a row is rupees; the invoice keeps a percent of
// quantity x rate, to six decimals.
std::int64_t discountPercentMicro(std::int64_t qty, std::int64_t rate, std::int64_t discount_rupees_micro,
                                  const std::string& item) {
  if (discount_rupees_micro < 0) refuseInput("The discount of " + domain::echoed(item) + " cannot be negative.");
  if (discount_rupees_micro == 0) return 0;
  const auto gross = domain::goodsAmountPaise(qty, rate, 0);
  const auto discount = domain::microRupeesToPaise(discount_rupees_micro);
  // The discount is refused when it exceeds quantity x rate, or when that gross is zero, negative
  // or cannot be computed.
  if (!gross || *gross <= 0 || discount > *gross) {
    refuseInput("The discount of " + domain::echoed(item) + " cannot be more than quantity x rate.");
  }
  // Percent = discount x 100 / gross, in millionths. For example, qty 2 at rate 100 is 20000 paise
  // gross, and a 30-rupee discount of 3000 paise gives 3000 x 100 x 1,000,000 / 20000 =
  // 15,000,000, which is 15%. The 128-bit product keeps the multiplication from overflowing.
  return domain::divideRoundingHalfAwayFromZero(static_cast<__int128>(discount) * 100 * domain::kMicroPerUnit,
                                                *gross);
}

json rowOf(const store::SaleLine& sale) {
  const auto record = savedLineRecord(sale.line);
  const auto qty = microOfJson(record["qty"]);
  const auto rate = microOfJson(record["rate"]);
  // The discount column is shown in rupees. It is the gross quantity x rate less the amount after
  // the saved discount, whatever form that discount is stored in.
  const auto amount = domain::goodsAmountPaise(qty, rate, microOfJson(record["discount"])).value_or(0);
  const auto gross = domain::goodsAmountPaise(qty, rate, 0).value_or(0);
  const auto gst = sale.line.cgst_paise + sale.line.sgst_paise + sale.line.igst_paise;
  const auto party = objectOf(sale.party_extra_json);
  return {{"unique_id", "VCH-" + std::to_string(sale.voucher_id)},
          {"line_no", sale.line_no},
          {"vch_type", sale.vch_type},
          {"date", sale.date},
          {"bill_no", sale.vch_no},
          {"gst_no", textField(party, "gstin")},
          {"name", sale.party_name},
          {"item", sale.line.name},
          {"qty", record["qty"]},
          {"unit", record["unit"]},
          {"rate", record["rate"]},
          {"discount", rupees(gross - amount)},
          {"basic_amount", rupees(sale.line.taxable_paise)},
          {"gst_per", record["tax_percent"]},
          {"gst", rupees(gst)},
          {"total_amount", rupees(sale.line.taxable_paise + gst)}};
}

struct LoadedSale {
  json record;
  bool auto_round_off = false;
};

LoadedSale loadSale(store::Database& db, const json& body) {
  auto reference = textField(body, "unique_id");
  const auto original = textField(body, "original_invoice_number");
  // `unique_id` wins when both references are given. Only the invoice number is then used for the
  // renumbering check below.
  if (reference.empty()) reference = original;
  if (reference.empty()) refuseInput("Say which invoice line to correct (unique_id or original_invoice_number).");
  const auto id = resolveVoucherReference(db, reference, "Sales");
  LoadedSale sale{voucherRecord(db, id), false};
  const auto& record = sale.record;
  if (record.value("parent_type", std::string()) != "Sales" && record.value("vch_type", std::string()) != "Sales") {
    refuseInput("Voucher " + record.value("vch_no", std::string()) + " is not a sale.");
  }
  // This check catches a sale renumbered since the register was loaded, so the caller never
  // corrects a different invoice than the one it saw.
  if (!original.empty() && original != record.value("vch_no", std::string())) {
    refuseInput("Invoice " + domain::echoed(original) + " is now numbered " + record.value("vch_no", std::string()) +
                ". Load the register again. Nothing was changed.");
  }
  const auto settings = store::readSettingsRecord(db);
  const auto flag = settings ? objectOf(*settings).value("enableAutoRoundOff", json(false)) : json(false);
  // The setting is taken as on when it is true, "Yes" or 1. No settings record, or any other
  // value, leaves round-off off.
  sale.auto_round_off = flag == true || flag == "Yes" || flag == 1;
  return sale;
}

// The corrected line, as the invoice entry would send it back.
void correctLine(json& line, const json& body) {
  const auto item = line.value("item_name", std::string());
  const auto qty = figureOf(body, "qty");
  const auto rate = figureOf(body, "rate");
  if (qty) line["qty"] = fromMicro(*qty);
  if (rate) line["rate"] = fromMicro(*rate);
  // A correction without a discount sets the line's discount to zero. Missing qty or rate keep the
  // saved figures, and the discount is checked against the figures as corrected.
  const auto discount = figureOf(body, "discount").value_or(0);
  line["discount_percent"] =
      fromMicro(discountPercentMicro(microOfJson(line["qty"]), microOfJson(line["rate"]), discount, item));
  // Only `discount_percent` stays on the line, so it is the only discount the line carries.
  line.erase("discount");
}

}  // namespace

json ItemSalesService::lines(std::int64_t company_id, const std::string& from_date, const std::string& to_date) const {
  const auto from = reportDate(from_date, "from_date");
  const auto to = reportDate(to_date, "to_date");
  // The dates are compared as text, and only when both are given.
  if (!from.empty() && !to.empty() && from > to) refuseInput("from_date must not be after to_date.");
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    json rows = json::array();
    for (const auto& sale : store::saleLines(db, from, to)) rows.push_back(rowOf(sale));
    return rows;
  });
}

SavedInvoice ItemSalesService::correct(std::int64_t company_id, const Session& session, const json& body) {
  if (!body.is_object()) refuseInput("The correction must be a JSON object.");
  const auto line_no = body.contains("line_no") && body["line_no"].is_number_integer()
                           ? body["line_no"].get<std::int64_t>()
                           : std::int64_t{0};
  // `line_no` is 1-based. A missing or non-integer value becomes 0 and is refused here.
  if (line_no <= 0) refuseInput("Say which line of the invoice to correct (line_no).");
  const auto company = openCompany(databases_, company_id);
  auto sale = company->withReader([&](store::Database& db) { return loadSale(db, body); });
  auto& record = sale.record;
  auto items = record["items"];
  // Ledger lines cannot be corrected here. A number past the last line is refused the same way, as
  // a stale register.
  if (line_no > static_cast<std::int64_t>(items.size()) || items[line_no - 1].value("unit", "") == "L/S") {
    refuseInput("Invoice " + record.value("vch_no", std::string()) + " has no goods line " + std::to_string(line_no) +
                ". Load the register again. Nothing was changed.");
  }
  correctLine(items[line_no - 1], body);

  const auto date = textField(body, "date");
  const auto bill_no = textField(body, "bill_no");
  json invoice = {{"vch_type", record["vch_type"]},
                  {"vch_no", bill_no.empty() ? record["vch_no"] : json(bill_no)},
                  {"voucher_date", date.empty() ? record["vch_date"] : json(date)},
                  {"ledger_id", record["ledger_id"]},
                  {"party_name", record["party_name"]},
                  {"narration", record["narration"]},
                  {"items", items},
                  {"total_amount", rupees(screenTotal(items, bookedLocal(record["items"]), sale.auto_round_off))},
                  {"edit_vch_no", record["unique_id"]}};
  // The hub link is copied only when the saved sale has one. The other fields come from the saved
  // record, except the date and bill number, which the correction may replace.
  if (!record["hub_id"].is_null()) invoice["hub_id"] = record["hub_id"];
  return invoices_.save(company_id, session, invoice);
}

}  // namespace tavrello::app
