/*
 * Builds the statement of one ledger over a date range. It finds the ledger by id or by name, then
 * takes the ledger's opening figure plus everything posted before the range as the opening
 * balance. It then walks the ledger's postings in the range, adding each to a running balance and
 * naming the counter-ledger from that voucher's other postings. Positive paise are debits and
 * negative paise are credits. All reads run inside one withReader call, so the lines, totals and
 * letterhead data come from the same view of the books.
 */
#include "app/ledger_statement_service.hpp"

#include <cstdlib>

#include "app/open_company.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "domain/echo_text.hpp"
#include "domain/money.hpp"
#include "domain/report_rules.hpp"
#include "store/masters_store.hpp"
#include "store/reports_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

// Converts paise to the rupee number the JSON answer carries, through the domain money helper.
double rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

// "1,23,456.00 Dr": the balance as the statement prints it.
std::string balanceText(std::int64_t balance) {
  // The sign picks the side and the figure is printed unsigned. A negative balance prints Cr; zero
  // and positive balances print Dr. For example, -12345600 paise gives "1,23,456.00 Cr".
  return domain::formatRupeesIndian({std::llabs(balance)}) + (balance < 0 ? " Cr" : " Dr");
}

// A missing or null field gives an empty string. A value that is not a string gives its JSON text,
// so a pincode sent as the number 411001 comes back as "411001".
std::string textField(const json& extra, const char* name) {
  const auto found = extra.find(name);
  if (found == extra.end() || found->is_null()) return "";
  return found->is_string() ? found->get<std::string>() : found->dump();
}

// extra_json that does not parse, or that is not an object, is treated as an empty object. Every
// letterhead field then comes out as "" and the statement is still built.
json letterheadParty(const store::LedgerRow& ledger) {
  auto extra = json::parse(ledger.extra_json, nullptr, false);
  if (!extra.is_object()) extra = json::object();
  json party = {{"ledger_id", ledger.id}, {"ledger_name", ledger.name}, {"group_name", ledger.group_name}};
  for (const char* field : {"address", "city", "state", "pincode", "country", "gstin", "pan_no", "mobile_no", "email"}) {
    party[field] = textField(extra, field);
  }
  return party;
}

}  // namespace

LedgerStatement LedgerStatementService::statement(std::int64_t company_id, std::optional<std::int64_t> ledger_id,
                                                  const std::string& party_name, const std::string& from_text,
                                                  const std::string& to_text) const {
  const store::DateRange range{reportDate(from_text, "from_date"), reportDate(to_text, "to_date")};
  // The order check runs only when both ends are given; an open end is never compared.
  if (!range.from.empty() && !range.to.empty() && range.from > range.to) {
    refuseInput("The range starts after it ends: from_date must be on or before to_date.");
  }
  // A ledger id or a party name is required before any company database is opened.
  if (!ledger_id && party_name.empty()) refuseInput("Please select a Party!");
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    std::optional<store::LedgerRow> ledger;
    if (ledger_id) ledger = store::findLedger(db, *ledger_id);
    // If the id matches no ledger, the party name is tried next, when one was given.
    if (!ledger && !party_name.empty()) {
      if (const auto id = store::ledgerIdByName(db, party_name)) ledger = store::findLedger(db, *id);
    }
    if (!ledger) {
      throw UserError(UserError::Kind::NotFound,
                      "No ledger named '" + domain::echoed(party_name) + "' was found. Choose a party from the list.");
    }
    // Loaded once per statement and used only to turn each counter-ledger id into a name.
    const auto classes = LedgerClasses::load(db);

    // With an open start, only the ledger's own opening figure counts. Otherwise everything posted
    // before from_date is added. For example, 50000 Dr with 20000 credited earlier gives an
    // opening of 30000 paise Dr.
    const std::int64_t opening =
        ledger->opening_paise + (range.from.empty() ? 0 : store::ledgerPostedBefore(db, ledger->id, range.from));
    LedgerStatement statement;
    // Only one of dr and cr is nonzero, and both are zero for a zero opening. balance keeps the
    // sign, while opening_balance and balance_type split it into an amount and a side.
    statement.lines.push_back({{"vch_date", range.from},
                               {"vch_no", "-"},
                               {"vch_type", "-"},
                               {"particulars", "Opening Balance"},
                               {"narration", ""},
                               {"dr", rupees(opening > 0 ? opening : 0)},
                               {"cr", rupees(opening < 0 ? -opening : 0)},
                               {"running_balance", balanceText(opening)},
                               {"balance", rupees(opening)},
                               {"opening_balance", rupees(std::llabs(opening))},
                               {"balance_type", opening < 0 ? "Cr" : "Dr"}});

    // Holds all postings of the vouchers that touch this ledger, keyed by voucher id. It is looked
    // up per row to find the other side of each entry.
    const auto vouchers = store::postingsBesideLedger(db, ledger->id, range);
    std::int64_t balance = opening;
    std::int64_t total_dr = 0;
    std::int64_t total_cr = 0;
    // Each row moves the running balance. The totals gather debits and credits separately, both as
    // positive paise, so total_cr grows by the negated credit amount.
    for (const auto& row : store::ledgerStatementRows(db, ledger->id, range)) {
      std::vector<domain::FlowPosting> postings;
      if (const auto found = vouchers.find(row.voucher_id); found != vouchers.end()) {
        for (const auto& posting : found->second) postings.push_back({posting.ledger_id, posting.amount_paise});
      }
      // When no single counter-ledger is found, including when the voucher has no postings in the
      // map, the line reads "(as per details)" and counter_ledger_id is null.
      const auto counter = domain::counterLedger(postings, ledger->id);
      balance += row.amount_paise;
      if (row.amount_paise > 0) total_dr += row.amount_paise;
      if (row.amount_paise < 0) total_cr -= row.amount_paise;
      statement.lines.push_back({{"vch_date", row.date},
                                 {"vch_no", row.vch_no},
                                 {"vch_type", row.type_name},
                                 {"parent_type", row.kind},
                                 {"entry_mode", row.entry_mode},
                                 {"unique_id", "VCH-" + std::to_string(row.voucher_id)},
                                 {"voucher_id", row.voucher_id},
                                 {"particulars", counter ? classes.name(*counter) : "(as per details)"},
                                 {"counter_ledger_id", counter ? json(*counter) : json(nullptr)},
                                 {"narration", row.narration},
                                 {"dr", rupees(row.amount_paise > 0 ? row.amount_paise : 0)},
                                 {"cr", rupees(row.amount_paise < 0 ? -row.amount_paise : 0)},
                                 {"running_balance", balanceText(balance)},
                                 {"balance", rupees(balance)}});
    }
    // The closing balance is the running balance after the last row. With no rows it equals the
    // opening balance.
    statement.summary = {{"ledger_id", ledger->id},
                         {"ledger_name", ledger->name},
                         {"group_name", ledger->group_name},
                         {"from_date", range.from},
                         {"to_date", range.to},
                         {"opening_balance", rupees(std::llabs(opening))},
                         {"opening_type", opening < 0 ? "Cr" : "Dr"},
                         {"total_dr", rupees(total_dr)},
                         {"total_cr", rupees(total_cr)},
                         {"closing_balance", rupees(std::llabs(balance))},
                         {"closing_type", balance < 0 ? "Cr" : "Dr"},
                         {"party", letterheadParty(*ledger)}};
    return statement;
  });
}

}  // namespace tavrello::app
