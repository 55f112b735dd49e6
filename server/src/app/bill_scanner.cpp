/*
 * Turns a scanned purchase bill into JSON for review, and saves a bill the user has reviewed as a
 * purchase invoice. scan reads the upload's text before opening the company, then in a read
 * transaction runs the bill reader. When the bill's GSTIN matches a known ledger, scan puts the
 * ledger's name in place of the name it read. saveReviewed first parses the body and settles the
 * rate without touching the database. Then, in one write transaction, it finds or creates the
 * supplier, recomputes the taxes for the supplier's place of supply, compares them with the bill's
 * total and hands the invoice to the invoice service. Amounts stay in integer paise and become
 * rupee numbers only in the JSON.
 */
#include "app/bill_scanner.hpp"

#include <cmath>
#include <cstdlib>

#include "app/document_intake.hpp"
#include "app/open_company.hpp"
#include "app/record_fields.hpp"
#include "app/supplier_ledgers.hpp"
#include "app/user_error.hpp"
#include "domain/bill_reading.hpp"
#include "domain/calendar.hpp"
#include "domain/decimal_figure.hpp"
#include "domain/gst_rates.hpp"
#include "domain/gst_state.hpp"
#include "domain/gst_tax.hpp"
#include "domain/gstin.hpp"
#include "store/bill_refs_store.hpp"
#include "store/company_schema.hpp"
#include "store/masters_store.hpp"
#include "store/settings_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;
using domain::FieldState;

// Paise become a rupee number only at the JSON boundary; every sum and comparison in this file is
// done on integer paise.
double rupees(domain::Paise amount) { return domain::toJsonRupees(amount); }

// A Missing field becomes JSON null so the review form can tell an absent value from zero; a
// guessed value is sent like a found one, and only its state in `fields` tells them apart.
json amountOrNull(const domain::ReadAmount& amount) {
  return amount.state == FieldState::Missing ? json(nullptr) : json(rupees(amount.value));
}

json textOrNull(const domain::ReadText& text) {
  return text.state == FieldState::Missing ? json(nullptr) : json(text.value);
}

json billJson(const domain::ReadBill& bill) {
  json items = json::array();
  for (const auto& line : bill.items) {
    // Quantities are held in thousandths, so a qty_milli of 2500 goes out as 2.5.
    items.push_back({{"item_name", line.item_name},
                     {"hsn_code", line.hsn_code},
                     {"qty", static_cast<double>(line.qty_milli) / 1000.0},
                     {"rate", rupees(line.rate)},
                     {"total", rupees(line.total)},
                     {"arithmetic_ok", line.arithmetic_ok}});
  }
  json checks = json::array();
  for (const auto& check : bill.checks) checks.push_back({{"name", check.name}, {"ok", check.ok}, {"message", check.message}});
  // Each field's state goes out under `fields`; items have no state of their own and count as
  // found whenever at least one line was read.
  const auto state = [](FieldState value) { return std::string(domain::fieldStateName(value)); };
  // gst_rate is held in hundredths of a percent, so 1800 goes out as 18 and an unread rate as
  // null.
  return {{"supplier_name", textOrNull(bill.supplier_name)},
          {"gstin", textOrNull(bill.gstin)},
          {"invoice_no", textOrNull(bill.invoice_no)},
          {"date", textOrNull(bill.date)},
          {"items", items},
          {"taxable_amount", amountOrNull(bill.taxable)},
          {"cgst_amount", amountOrNull(bill.cgst)},
          {"sgst_amount", amountOrNull(bill.sgst)},
          {"igst_amount", amountOrNull(bill.igst)},
          {"round_off", amountOrNull(bill.round_off)},
          {"total_amount", amountOrNull(bill.total)},
          {"gst_rate", bill.gst_rate_centi ? json(static_cast<double>(*bill.gst_rate_centi) / 100.0) : json(nullptr)},
          {"fields",
           {{"supplier_name", state(bill.supplier_name.state)},
            {"gstin", state(bill.gstin.state)},
            {"invoice_no", state(bill.invoice_no.state)},
            {"date", state(bill.date.state)},
            {"taxable_amount", state(bill.taxable.state)},
            {"cgst_amount", state(bill.cgst.state)},
            {"sgst_amount", state(bill.sgst.state)},
            {"igst_amount", state(bill.igst.state)},
            {"total_amount", state(bill.total.state)},
            {"items", bill.items.empty() ? "missing" : "found"}}},
          {"checks", checks},
          {"checks_passed", bill.allChecksPass()},
          {"other_gstins", bill.other_gstins}};
}

// --- the reviewed bill ---------------------------------------------------------------

struct ReviewedBill {
  // Upper-cased and checked in reviewedFrom; empty when the reviewer gave only a name, and then
  // supplierFor looks the supplier up by name.
  std::string gstin;
  std::string supplier_name;
  std::string invoice_no;
  std::string date;
  domain::Paise taxable;
  domain::Paise total;
  // Hundredths of a percent as the reviewer chose it; empty means rateOf infers the rate from the
  // taxes.
  std::optional<std::int64_t> rate_centi;
  domain::Paise taxes;  // as the bill states them
  // Kept as sent; invoiceLines decides whether these lines are usable or the bill falls back to
  // one ledger line.
  json items;
  // Copied onto the invoice unchanged when not null.
  json hub_id;
};

ReviewedBill reviewedFrom(const json& body) {
  requireObject(body);
  ReviewedBill bill;
  bill.gstin = trimmed(textField(body, "gstin"));
  // Upper-casing before the check lets a GSTIN typed in lower case pass.
  for (auto& c : bill.gstin) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bill.supplier_name = trimmed(textField(body, "supplier_name"));
  // At least one way to find the supplier is needed; when both are given, supplierFor uses the
  // GSTIN.
  if (bill.gstin.empty() && bill.supplier_name.empty()) refuseInput("Enter the supplier's GSTIN or name.");
  if (!bill.gstin.empty() && domain::checkGstin(bill.gstin) != domain::GstinProblem::None) {
    refuseInput("The GSTIN " + bill.gstin + " is not valid: " +
                domain::gstinProblemMessage(domain::checkGstin(bill.gstin)));
  }
  bill.invoice_no = trimmed(textField(body, "invoice_no"));
  if (bill.invoice_no.empty()) refuseInput("Enter the supplier's invoice number.");
  if (bill.invoice_no.size() > 60) refuseInput("The invoice number can have at most 60 characters.");
  const auto day = domain::parseIsoDate(trimmed(textField(body, "date")));
  if (!day) refuseInput("Enter the bill's date (like 2026-11-05).");
  // Formatting the parsed day again stores the date in one ISO form, whatever the sent text looked
  // like.
  bill.date = domain::formatIsoDate(*day);
  bill.taxable = rupeesField(body, "taxable_amount", "Taxable value");
  if (bill.taxable.value <= 0) refuseInput("Enter the bill's taxable value.");
  bill.total = rupeesField(body, "total_amount", "Total");
  if (bill.total.value <= 0) refuseInput("Enter the bill's total.");
  // The three taxes are added without checking which of them apply; only their sum is compared
  // with the rate.
  bill.taxes = rupeesField(body, "cgst_amount", "CGST") + rupeesField(body, "sgst_amount", "SGST") +
               rupeesField(body, "igst_amount", "IGST");
  // The rate is optional: a missing key, null or empty text all leave rate_centi empty.
  if (body.contains("gst_rate") && !body["gst_rate"].is_null() && textField(body, "gst_rate") != "") {
    bill.rate_centi = domain::gst::rateCentiOfPercent(numberField(body, "gst_rate", "GST rate"));
    // A figure that does not convert to hundredths of a percent, or that converts to a rate not on
    // the known list, is refused.
    if (!bill.rate_centi || !domain::gst::isKnownGstRate(*bill.rate_centi)) {
      refuseInput("The GST rate must be one of " + domain::gst::knownGstRatesText() + " percent.");
    }
  }
  // Anything other than an array counts as no item lines, which sends the bill to the one-line
  // purchase ledger form.
  bill.items = body.contains("items") && body["items"].is_array() ? body["items"] : json::array();
  bill.hub_id = body.contains("hub_id") ? body["hub_id"] : json(nullptr);
  return bill;
}

// The rate the bill charges: the one the reviewer chose, else its taxes
// over its taxable value, which must come out at a rate the law knows.
std::int64_t rateOf(const ReviewedBill& bill) {
  if (bill.rate_centi) return *bill.rate_centi;
  // Rates are tried in this order, in hundredths of a percent; 0 is always tried, the others only
  // if the known list has them. The first rate whose tax lands within 200 paise of the stated
  // taxes wins. For example, a taxable value of 1,000,000 paise at 1800 gives 180,000, so stated
  // taxes from 179,800 to 180,200 yield 18 percent. On a small bill a lower rate can land within
  // 200 paise first: a taxable value of 1,000 paise with 180 paise of taxes returns 0.
  for (const std::int64_t rate : {0, 10, 25, 100, 150, 300, 500, 600, 1200, 1800, 2800, 4000}) {
    if (!domain::gst::isKnownGstRate(rate) && rate != 0) continue;
    // Computes taxable × rate / 10000, because the rate counts hundredths of a percent; halves
    // round away from zero.
    const auto at_rate = domain::scaleRoundingHalfAwayFromZero(bill.taxable, rate, 10000);
    if (std::llabs(at_rate.value - bill.taxes.value) <= 200) return rate;
  }
  refuseInput("The taxes (\u20b9" + domain::formatRupeesIndian(bill.taxes) + ") are not a GST rate of the taxable value (\u20b9" +
              domain::formatRupeesIndian(bill.taxable) + "). Correct the figures or choose the rate.");
}

// Item lines when every one names a stock item and they add up to the
// taxable value; otherwise one line on the purchase ledger for the whole
// taxable value (the stock is then not moved by this bill).
json invoiceLines(store::Database& db, const ReviewedBill& bill, std::int64_t rate_centi) {
  // Each line carries the plain percent, so 1800 becomes 18.0.
  const double percent = static_cast<double>(rate_centi) / 100.0;
  json lines = json::array();
  std::int64_t sum = 0;
  // An empty list starts out false, so a bill with no items always takes the one-line ledger form.
  bool all_items = !bill.items.empty();
  for (const auto& row : bill.items) {
    if (!row.is_object()) refuseInput("Each item line must be a record.");
    const auto name = trimmed(textField(row, "item_name"));
    // One empty or unknown name stops the loop and drops every item line; the rows after it are
    // not looked at.
    if (name.empty() || !store::itemIdByName(db, name)) {
      all_items = false;
      break;
    }
    // Item totals are summed only to be compared with the taxable value; the invoice line itself
    // gets qty and rate, each 0 when absent.
    sum += rupeesField(row, "total", "Item total").value;
    lines.push_back({{"item_name", name}, {"qty", row.value("qty", json(0))}, {"rate", row.value("rate", json(0))},
                     {"tax_percent", percent}});
  }
  // Item lines are used only when they add up to within 100 paise of the taxable value: items
  // totalling 999,950 paise against 1,000,000 pass, while 999,850 does not.
  if (all_items && std::llabs(sum - bill.taxable.value) <= 100) return lines;
  // The fallback is a single line named after the company's purchase ledger, at the whole taxable
  // value.
  const auto purchase = store::ledgerIdBySystemKey(db, "purchase");
  if (!purchase) refuseInput("The company's Purchase Account ledger is missing.");
  return json::array({{{"item_name", store::findLedger(db, *purchase)->name},
                       {"unit", "L/S"},
                       {"rate", rupees(bill.taxable)},
                       {"tax_percent", percent}}});
}

// The taxes the invoice path will charge: the rate on the taxable value,
// local or interstate by the supplier's state against ours.
domain::DocumentTax recomputedTax(store::Database& db, const store::LedgerRow& supplier, const ReviewedBill& bill,
                                  std::int64_t rate_centi) {
  // Parsed without throwing; extra JSON that is not an object leaves every party field as empty
  // text.
  const auto extra = json::parse(supplier.extra_json, nullptr, false);
  const auto field = [&](const char* name) { return extra.is_object() ? textField(extra, name) : std::string(); };
  // The home state comes from the company's own GSTIN and stated state; missing info is read as
  // empty text.
  const auto home = domain::homeStateCode(store::readCompanyInfo(db, "gstin").value_or(""),
                                          store::readCompanyInfo(db, "state").value_or(""));
  const auto gstin = field("gstin"), state = field("state"), country = field("country"),
             registration = field("registration_type");
  // supply.local decides whether computeDocumentTax splits the tax into CGST and SGST or charges
  // IGST.
  const auto supply = domain::supplyPlaceOf({gstin, state, country, registration}, home);
  domain::TaxLineInput line;
  line.is_ledger = true;
  line.amount_paise = bill.taxable.value;
  // Converts hundredths of a percent to the micro scale: 1800 becomes 18 × kMicroPerUnit.
  line.gst_rate_micro = rate_centi * (domain::kMicroPerUnit / 100);
  return domain::computeDocumentTax(std::vector<domain::TaxLineInput>{line}, supply.local);
}

bool autoRoundOff(store::Database& db) {
  const auto record = store::readSettingsRecord(db);
  const auto settings = record ? json::parse(*record, nullptr, false) : json::object();
  if (!settings.is_object()) return false;
  const auto flag = settings.find("enableAutoRoundOff");
  // Round-off stays off unless the settings record is a JSON object whose enableAutoRoundOff is
  // the boolean true or the text "true". A missing record becomes an empty object and an
  // unparseable one fails the object check, so both give false.
  return flag != settings.end() && (flag->is_boolean() ? flag->get<bool>() : textField(settings, "enableAutoRoundOff") == "true");
}

SupplierLedger supplierFor(store::Database& db, const ReviewedBill& bill) {
  // With a GSTIN the supplier is found or created; without one, a ledger of that name must already
  // exist, and created is then false.
  if (!bill.gstin.empty()) return findOrCreateSupplier(db, bill.gstin, bill.supplier_name);
  const auto id = store::ledgerIdByName(db, bill.supplier_name);
  if (!id) {
    refuseInput("There is no ledger named '" + bill.supplier_name +
                "'. Enter the supplier's GSTIN to create it, or create the ledger first.");
  }
  return {*id, store::findLedger(db, *id)->name, false};
}

}  // namespace

json BillScanner::scan(std::int64_t company_id, const std::filesystem::path& upload) const {
  // The upload is read before the company is opened, so no transaction is held while its text is
  // extracted.
  const auto document = readUploadedDocument(upload, IntakeRules{});
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto own = store::readCompanyInfo(db, "gstin").value_or("");
    const auto bill = domain::readBillText(document.text, trimmed(own));
    auto answer = billJson(bill);
    // A supplier the books know by this GSTIN: its name as the books have it.
    answer["supplier_ledger_id"] = nullptr;
    // Only a Found GSTIN is matched against the ledgers; a guessed or missing one leaves
    // supplier_ledger_id null.
    if (bill.gstin.state == FieldState::Found) {
      if (const auto known = ledgerWithGstin(db, bill.gstin.value)) {
        answer["supplier_ledger_id"] = known->id;
        answer["supplier_name"] = known->name;
        answer["fields"]["supplier_name"] = "found";
      }
    }
    answer["source"] = document.source;
    // Only the first 20000 characters of the extracted text are returned.
    answer["text"] = document.text.substr(0, 20000);
    return answer;
  });
}

json BillScanner::saveReviewed(std::int64_t company_id, const Session& session, const json& body) {
  // The body is parsed and the rate inferred before the company is opened, so bad input is refused
  // without a write transaction.
  const auto bill = reviewedFrom(body);
  const auto rate = rateOf(bill);
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    const auto supplier = supplierFor(db, bill);
    // The taxes are recomputed from the supplier ledger's stored details rather than taken from
    // the bill; the bill's own taxes only served to infer the rate.
    const auto tax = recomputedTax(db, *store::findLedger(db, supplier.ledger_id), bill, rate);
    const auto difference = bill.total.value - tax.exactTotalPaise();
    // The bill's total must be within 100 paise of the recomputed exact total.
    if (std::llabs(difference) > 100) {
      // The rate counts hundredths just as paise do, so the rupee formatter prints 1800 as the 18
      // percent it stands for.
      refuseInput("At " + domain::formatRupees({rate}) + "% the bill comes to \u20b9" +
                  domain::formatRupeesIndian({tax.exactTotalPaise()}) + ", but its total is \u20b9" +
                  domain::formatRupeesIndian(bill.total) + ". Correct the figures; nothing was saved.");
    }
    // The bill's own round-off is kept when the books round totals;
    // otherwise the purchase is booked at its exact total.
    const bool keep_rounding = std::llabs(difference) <= 50 && autoRoundOff(db);
    // For example, with an exact total of 1,180,040 paise and a bill total of 1,180,000, the
    // difference is -40: with auto round-off on, the invoice is booked at 1,180,000, otherwise at
    // 1,180,040. A difference of 70 paise books the exact total either way.
    const auto total = keep_rounding ? bill.total.value : tax.exactTotalPaise();
    json invoice = {{"vch_type", "Purchase"},
                    {"voucher_date", bill.date},
                    {"ledger_id", supplier.ledger_id},
                    {"supplier_invoice_no", bill.invoice_no},
                    {"vendor_bill_no", bill.invoice_no},
                    {"items", invoiceLines(db, bill, rate)},
                    {"total_amount", rupees({total})},
                    {"narration", "Bill " + bill.invoice_no + " read by the bill scanner"}};
    if (!bill.hub_id.is_null()) invoice["hub_id"] = bill.hub_id;
    // The invoice service saves through the same db, inside this write transaction.
    const auto saved = invoices_.saveIn(db, company_id, session, invoice);
    // The answer reports the recomputed tax split, which can differ from the figures printed on
    // the bill.
    return json{{"voucher_id", saved.voucher_id},
                {"vch_no", saved.vch_no},
                {"unique_id", saved.unique_id},
                {"supplier_ledger_id", supplier.ledger_id},
                {"supplier_name", supplier.name},
                {"supplier_created", supplier.created},
                {"gst_rate", static_cast<double>(rate) / 100.0},
                {"taxable_amount", rupees({tax.taxable_paise})},
                {"cgst_amount", rupees({tax.cgst_paise})},
                {"sgst_amount", rupees({tax.sgst_paise})},
                {"igst_amount", rupees({tax.igst_paise})},
                {"total_amount", rupees({total})}};
  });
}

}  // namespace tavrello::app
