/*
 * Builds the TDS and TCS registers for a date range from a company's postings. TaxLedgers
 * classifies each ledger by its group and by the JSON extras on its master. entryOf scans one
 * voucher's postings against the RegisterTerms of one register; when the voucher qualifies it adds
 * the tax to the register's total and per-section totals and returns the row to list. registers
 * runs that scan twice per voucher, once per register, inside one read of the company file, so a
 * voucher can appear in both registers.
 */
#include "app/tax_at_source_service.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "app/open_company.hpp"
#include "app/record_fields.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "domain/money.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

// Every amount in the answer goes through the domain money type, so all of them are written as
// rupees in the same way.
json rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

// What one register reads from the ledger masters.
struct RegisterTerms {
  std::string_view tax;          // "TDS" or "TCS"
  std::string_view party_flag;   // is_tds_deductible / is_tcs_applicable
  std::string_view section_key;  // tds_section / tcs_section
  // Multiplying a posting by base_side makes the base side positive. With TDS a debit of 10000
  // stays 10000; with TCS a credit of -10000 becomes 10000. Postings on the other side come out
  // negative and are left out of the base.
  int base_side;                 // +1: the base is debited (TDS), -1: credited (TCS)
};

constexpr RegisterTerms kTds{"TDS", "is_tds_deductible", "tds_section", 1};
constexpr RegisterTerms kTcs{"TCS", "is_tcs_applicable", "tcs_section", -1};

// `word` standing on its own in `name` (any case): "TDS Payable", "194C-TDS".
bool holdsWord(const std::string& name, std::string_view word) {
  std::string upper(name.size(), ' ');
  std::transform(name.begin(), name.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (auto at = upper.find(word); at != std::string::npos; at = upper.find(word, at + 1)) {
    const bool left_clear = at == 0 || !std::isalpha(static_cast<unsigned char>(upper[at - 1]));
    const auto end = at + word.size();
    const bool right_clear = end == upper.size() || !std::isalpha(static_cast<unsigned char>(upper[end]));
    if (left_clear && right_clear) return true;
  }
  return false;
}

// The ledgers as the registers classify them.
class TaxLedgers {
 public:
  TaxLedgers(const LedgerClasses& classes) : classes_(classes) {
    // Extras are parsed without exceptions. Text that is not JSON gives a discarded value, which
    // extra() treats the same as having no extras.
    for (const auto& ledger : classes.ledgers()) extras_[ledger.id] = json::parse(ledger.extra_json, nullptr, false);
  }

  bool isDuty(std::int64_t id) const { return classes_.under(id, "duties_taxes"); }
  bool isTaxLedger(std::int64_t id, const RegisterTerms& terms) const {
    // Only a ledger under Duties & Taxes can be a tax ledger. A non-empty duty_type decides on its
    // own, so a ledger named "TDS Payable" with duty_type "TCS" belongs to the TCS register only.
    // The name is looked at only when duty_type is empty.
    if (!isDuty(id)) return false;
    const auto duty_type = trimmed(textField(extra(id), "duty_type"));
    if (!duty_type.empty()) return duty_type == terms.tax;
    return holdsWord(classes_.name(id), terms.tax);
  }
  bool isMarked(std::int64_t id, const RegisterTerms& terms) const { return flagSet(extra(id), terms.party_flag); }
  std::string text(std::int64_t id, std::string_view field) const { return trimmed(textField(extra(id), field)); }
  std::string name(std::int64_t id) const { return classes_.name(id); }

 private:
  // Unknown ids and non-object extras both get one shared empty object, so the field readers never
  // see a missing or malformed record.
  const json& extra(std::int64_t id) const {
    static const json kNone = json::object();
    const auto found = extras_.find(id);
    return found == extras_.end() || !found->second.is_object() ? kNone : found->second;
  }
  const LedgerClasses& classes_;
  std::map<std::int64_t, json> extras_;
};

struct SectionTotal {
  std::int64_t base_paise = 0;
  std::int64_t tax_paise = 0;
};

struct Register {
  json entries = json::array();
  std::int64_t total_paise = 0;
  std::map<std::string, SectionTotal> sections;
};

// The voucher's entry in the register, when it belongs there.
std::optional<json> entryOf(const store::ReportVoucher& voucher, const std::vector<store::PostingRow>& postings,
                            const TaxLedgers& ledgers, const RegisterTerms& terms, Register& into) {
  // `marked` becomes the entry's party and `tax_ledger` the first tax ledger posted to. The
  // voucher enters the register only when both are found.
  std::optional<std::int64_t> marked, tax_ledger;
  std::int64_t tax = 0, base = 0;
  for (const auto& posting : postings) {
    if (ledgers.isTaxLedger(posting.ledger_id, terms)) {
      tax -= posting.amount_paise;  // collected or deducted tax is owed to the government: a credit
      // Every tax-ledger posting adds to tax, but only the first one posted supplies the section
      // and the tax_ledger column.
      if (!tax_ledger) tax_ledger = posting.ledger_id;
      // Skipping here means a tax ledger is never counted in the base and never taken as the
      // party.
      continue;
    }
    // Worked TDS example: expense +10000, party -9000 and TDS ledger -1000 give tax 1000 and base
    // 10000. The party's credit is on the wrong side, and the TDS posting was skipped above. Other
    // duties, such as GST, stay out of the base.
    if (!ledgers.isDuty(posting.ledger_id) && posting.amount_paise * terms.base_side > 0) {
      base += posting.amount_paise * terms.base_side;
    }
    if (ledgers.isMarked(posting.ledger_id, terms)) {
      // The party (deductee or buyer) is the one who pays or is paid; prefer
      // the voucher's own party when it is marked.
      if (!marked || voucher.party_ledger_id == posting.ledger_id) marked = posting.ledger_id;
    }
  }
  if (!marked || !tax_ledger) return std::nullopt;
  auto section = ledgers.text(*tax_ledger, terms.section_key);
  // The tax ledger's section wins, and the party's section is the fallback. When both are empty
  // the entry is filed under empty section text, so all such entries share one section total.
  if (section.empty()) section = ledgers.text(*marked, terms.section_key);
  // Totals are added only after the voucher qualifies, so a skipped voucher leaves the register
  // unchanged.
  into.total_paise += tax;
  auto& by_section = into.sections[section];
  by_section.base_paise += base;
  by_section.tax_paise += tax;
  return json{{"vch_date", voucher.date},
              {"vch_no", voucher.vch_no},
              {"vch_type", voucher.type_name},
              {"parent_type", voucher.kind},
              {"unique_id", "VCH-" + std::to_string(voucher.voucher_id)},
              {"party_name", ledgers.name(*marked)},
              {"pan_no", ledgers.text(*marked, "pan_no")},
              {"section", section},
              {"tax_ledger", ledgers.name(*tax_ledger)},
              {"base_amount", rupees(base)},
              {"amount", rupees(tax)}};
}

// Sections come out in the map's order, sorted by section text, each with its summed base and tax.
json sectionsJson(const Register& reg) {
  json list = json::array();
  for (const auto& [section, total] : reg.sections) {
    list.push_back({{"section", section}, {"base_amount", rupees(total.base_paise)}, {"amount", rupees(total.tax_paise)}});
  }
  return list;
}

}  // namespace

json TaxAtSourceService::registers(std::int64_t company_id, const std::string& from_text,
                                   const std::string& to_text) const {
  const auto from = reportDate(from_text, "from_date");
  const auto to = reportDate(to_text, "to_date");
  if (from.empty() || to.empty()) refuseInput("Give the range: from_date and to_date.");
  // The comparison is on the date text, which orders the YYYY-MM-DD form by date.
  if (from > to) refuseInput("The range must not end before it begins.");
  Register tds, tcs;
  const auto company = openCompany(databases_, company_id);
  company->withReader([&](store::Database& db) {
    const auto classes = LedgerClasses::load(db);
    const TaxLedgers ledgers(classes);
    const store::HubScope every_hub;
    // Postings for the range are fetched once, keyed by voucher id, and each voucher looks up its
    // own. A voucher with no postings is skipped.
    const auto postings = store::postingsInRange(db, every_hub, {from, to});
    for (const auto& voucher : store::vouchersInRange(db, every_hub, {from, to}, store::VoucherOrder::Oldest, true)) {
      const auto found = postings.find(voucher.voucher_id);
      if (found == postings.end()) continue;
      // Each voucher is offered to both registers independently, each with its own totals.
      if (auto entry = entryOf(voucher, found->second, ledgers, kTds, tds)) tds.entries.push_back(std::move(*entry));
      if (auto entry = entryOf(voucher, found->second, ledgers, kTcs, tcs)) tcs.entries.push_back(std::move(*entry));
    }
  });
  return {{"from_date", from},
          {"to_date", to},
          {"tds_total", rupees(tds.total_paise)},
          {"tcs_total", rupees(tcs.total_paise)},
          {"by_section", {{"tds", sectionsJson(tds)}, {"tcs", sectionsJson(tcs)}}},
          {"tds", std::move(tds.entries)},
          {"tcs", std::move(tcs.entries)}};
}

}  // namespace tavrello::app
