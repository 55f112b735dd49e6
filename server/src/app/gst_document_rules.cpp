/*
 * Each check first returns quietly when its rule does not apply, such as a company without a
 * GSTIN, a master that is not taxable, or a voucher kind that is not outward. Otherwise it asks a
 * domain::gst function for a problem text and, when there is one, refuses through refuseInput with
 * a message naming the record. Masters are checked for their HSN/SAC code. Outward vouchers are
 * checked for the form of their number and its uniqueness in the financial year. Voucher types are
 * checked for the numbers their rules write, and lines for their rate on the document's date.
 */
#include "app/gst_document_rules.hpp"

#include "app/record_fields.hpp"
#include "app/user_error.hpp"
#include "domain/calendar.hpp"
#include "domain/echo_text.hpp"
#include "domain/gst_codes.hpp"
#include "domain/gst_rates.hpp"
#include "domain/gst_returns.hpp"
#include "domain/numbering.hpp"
#include "store/company_schema.hpp"
#include "store/vouchers_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;
namespace gst = domain::gst;

// GST applies to a master unless it says otherwise; taxable unless it
// names another taxability.
bool taxableUnderGst(const json& record) {
  if (trimmed(textField(record, "gst_applicability")) == "Not Applicable") return false;
  return gst::taxabilityOfText(trimmed(textField(record, "taxability_type"))) == gst::Taxability::Taxable;
}

// The code is trimmed before it is checked, and the message quotes the company's required digit
// count.
void checkCode(store::Database& db, const json& record, const std::string& what, const std::string& name) {
  const auto code = trimmed(textField(record, "hsn_code"));
  const int min_digits = hsnMinDigitsOf(db);
  if (const auto problem = gst::hsnCodeProblem(code, min_digits)) {
    refuseInput("The HSN/SAC code of " + what + " '" + domain::echoed(name) + "' " + *problem +
                ". A taxable " + what + " of a GST-registered company needs its code (digits only, at least " +
                std::to_string(min_digits) + ") for its invoices and GST returns.");
  }
}

}  // namespace

bool companyRegisteredForGst(store::Database& db) {
  return gst::isRegistered(store::readCompanyInfo(db, "gstin").value_or(""));
}

// The database is not read: every company gets the same minimum, gst::kMinHsnDigits.
int hsnMinDigitsOf(store::Database&) { return gst::kMinHsnDigits; }

void checkItemGst(store::Database& db, const std::string& item_name, const json& record) {
  if (!companyRegisteredForGst(db) || !taxableUnderGst(record)) return;
  checkCode(db, record, "item", item_name);
}

void checkLedgerGst(store::Database& db, const std::string& ledger_name, const json& record) {
  if (!companyRegisteredForGst(db) || !taxableUnderGst(record)) return;
  // Only a ledger with a positive GST rate is billed on invoice lines, so a rate of zero or below
  // needs no code.
  if (numberField(record, "gst_rate", "GST rate") <= 0) return;
  checkCode(db, record, "ledger", ledger_name);
}

bool isOutwardKind(const std::string& parent_type) { return gst::isOutwardBase(parent_type); }

void checkOutwardNumber(store::Database& db, const std::string& parent_type, const std::string& vch_no,
                        const std::string& date, std::int64_t own_voucher_id) {
  if (!isOutwardKind(parent_type) || !companyRegisteredForGst(db)) return;
  if (const auto problem = gst::invoiceNumberProblem(vch_no)) {
    refuseInput("The number \"" + domain::echoed(vch_no) + "\" " + *problem +
                ": that is the form GST requires of a tax invoice or note number. Nothing was saved.");
  }
  // A date that does not parse skips only the uniqueness check. The number's form has already been
  // checked.
  const auto day = domain::parseIsoDate(date);
  if (!day) return;
  const auto year = domain::numberingPeriodFor(*day, /*restarts_yearly=*/true);
  // Any outward kind other than Sales is a note. Notes and invoices are looked up apart, so one
  // number can appear once among notes and once among invoices.
  const bool notes = parent_type != "Sales";
  if (const auto holder = store::outwardNumberHolder(db, notes, vch_no, year.from, year.to, own_voucher_id)) {
    // The year is labelled from its two ends. From "2025-04-01" and to "2026-03-31", this gives
    // "2025-26".
    refuseInput("The number " + vch_no + " is already used by a " + *holder + " voucher in the financial year " +
                year.from.substr(0, 4) + "-" + year.to.substr(2, 2) + ": a tax " +
                (notes ? "note" : "invoice") + " number must be unique in its financial year. Nothing was saved.");
  }
}

void checkOutwardNumbering(store::Database& db, const std::string& type_name, const std::string& parent_type,
                           const json& type_record) {
  if (!isOutwardKind(parent_type) || !companyRegisteredForGst(db)) return;
  const auto method = textField(type_record, "numbering_method");
  // Manual and None types write no numbers, so only the numbers typed on vouchers are checked.
  if (method == "Manual" || method == "None") return;
  const auto rules = type_record.find("numbering_rules");
  if (rules == type_record.end() || !rules->is_array()) return;
  for (const auto& rule : *rules) {
    const auto prefix = textField(rule, "prefix");
    const auto suffix = textField(rule, "suffix");
    std::int64_t start = 1;
    const double typed = numberField(rule, "starting_number", "Start No.");
    // The start defaults to 1. A typed start counts only from 1 up to below 1e15 and is truncated,
    // so 12.7 gives 12 while 0 or a negative start gives 1.
    if (typed >= 1 && typed < 1e15) start = static_cast<std::int64_t>(typed);
    if (const auto problem = gst::invoiceNumberingProblem(prefix, suffix, start, domain::kCounterDigits)) {
      const auto from = textField(rule, "applicable_from");
      // The rule is named by its applicable_from date when it has one.
      refuseInput("The numbering rule" + (from.empty() ? std::string() : " from " + from) + " of '" +
                  domain::echoed(type_name) + "' cannot be used for tax invoice numbers: " + *problem + ".");
    }
  }
}

void checkRateOnDate(std::int64_t rate_centi, const std::string& date, const std::string& line_label) {
  // The rate is in hundredths of a percent, so 18% arrives as 1800.
  if (const auto problem = gst::gstRateProblem(rate_centi, date)) {
    refuseInput(line_label + ": " + *problem + ". Nothing was saved.");
  }
}

}  // namespace tavrello::app
