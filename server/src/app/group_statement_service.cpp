/*
 * Produces the statement of one ledger group for a date range. groupAndBelow finds the group by
 * name, ignoring case, and collects the lower-cased names of every group beneath it. statement
 * then, under one reader, goes through the ledgers in those groups. For each it works out the
 * opening (its master opening when the hub scope holds openings, plus its postings before the
 * range), its debits and credits within the range, and its closing. It also gathers every voucher
 * line and sorts the lines by date.
 */
#include "app/group_statement_service.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "app/open_company.hpp"
#include "app/record_fields.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "domain/echo_text.hpp"
#include "domain/money.hpp"
#include "store/masters_store.hpp"
#include "store/outstanding_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

json rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

// Each byte is cast to unsigned char before tolower, because passing a negative char to tolower is
// undefined. Only single-byte letters change case.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The group named `name` (case aside) and every group under it, lower-cased.
// UserError Invalid when there is no such group.
std::set<std::string> groupAndBelow(store::Database& db, const std::string& name) {
  // Every group whose name matches, ignoring case, is a root. Several groups can match.
  const auto groups = store::listLedgerGroups(db);
  std::set<std::string> names;
  for (const auto& group : groups) {
    if (lowered(group.name) == lowered(name)) names.insert(lowered(group.name));
  }
  if (names.empty()) refuseInput("There is no ledger group named '" + domain::echoed(name) + "'.");
  // Each pass adds one level; the pass bound guards against a loop in damaged data.
  for (std::size_t pass = 0; pass < groups.size(); ++pass) {
    const auto before = names.size();
    for (const auto& group : groups) {
      // A group joins when its parent's name is already in the set. The loop ends on a pass that
      // adds nothing new.
      if (names.contains(lowered(group.parent_name))) names.insert(lowered(group.name));
    }
    if (names.size() == before) break;
  }
  return names;
}

struct Totals {
  std::int64_t opening = 0, debit = 0, credit = 0, closing = 0;
};

}  // namespace

json GroupStatementService::statement(std::int64_t company_id, const std::string& group_name,
                                      const std::string& from_text, const std::string& to_text,
                                      const std::string& hub) const {
  const auto group = trimmed(group_name);
  if (group.empty()) refuseInput("Choose the group (group_name) to show.");
  const auto from = reportDate(from_text, "from_date");
  const auto to = reportDate(to_text, "to_date");
  // Both dates come from reportDate and are compared as text, which orders YYYY-MM-DD dates by
  // day.
  if (!from.empty() && !to.empty() && from > to) refuseInput("The range must not end before it begins.");
  const auto company = openCompany(databases_, company_id);
  json summary = json::array();
  json vouchers = json::array();
  Totals totals;
  company->withReader([&](store::Database& db) {
    const auto names = groupAndBelow(db, group);
    const auto scope = resolveHubScope(db, hub);
    // Master opening balances count only when the hub scope holds them. Otherwise a ledger's
    // opening is only what was posted before the range.
    const bool openings = scopeHoldsOpenings(scope);
    const auto before = from.empty() ? std::map<std::int64_t, std::int64_t>{}
                                     : store::postedByLedger(db, scope, {"", dayBefore(from)});
    std::vector<std::pair<std::string, json>> lines;  // date, line
    for (const auto& ledger : store::listLedgers(db)) {
      if (!names.contains(lowered(ledger.group_name))) continue;
      std::int64_t opening = openings ? ledger.opening_paise : 0;
      if (const auto found = before.find(ledger.id); found != before.end()) opening += found->second;
      std::int64_t debit = 0, credit = 0;
      for (const auto& line : store::ledgerVoucherLines(db, ledger.id, scope, {from, to})) {
        (line.amount_paise > 0 ? debit : credit) += std::llabs(line.amount_paise);
        lines.emplace_back(line.date, json{{"vch_date", line.date},
                                           {"vch_type", line.vch_type},
                                           {"vch_no", line.vch_no},
                                           {"unique_id", "VCH-" + std::to_string(line.voucher_id)},
                                           {"parent_type", line.kind},
                                           {"entry_mode", line.entry_mode},
                                           {"particulars", ledger.name},
                                           {"ledger_id", ledger.id},
                                           {"dr", rupees(std::max<std::int64_t>(line.amount_paise, 0))},
                                           {"cr", rupees(std::max<std::int64_t>(-line.amount_paise, 0))}});
      }
      // Balances are debit positive. For example, opening 1000, debit 500 and credit 2000 give a
      // closing of -500, shown as "Cr".
      const auto closing = opening + debit - credit;
      summary.push_back({{"ledger_id", ledger.id},
                         {"ledger_name", ledger.name},
                         {"group_name", ledger.group_name},
                         {"opening", rupees(opening)},
                         {"dr", rupees(debit)},
                         {"cr", rupees(credit)},
                         {"closing", rupees(closing)},
                         {"bal_type", closing < 0 ? "Cr" : "Dr"}});
      totals.opening += opening;
      totals.debit += debit;
      totals.credit += credit;
      totals.closing += closing;
    }
    // The sort is by date only and is stable, so lines of the same day keep the order in which
    // they were gathered.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& line : lines) vouchers.push_back(std::move(line.second));
  });
  return {{"group_name", group},
          {"from_date", from},
          {"to_date", to},
          {"summary", std::move(summary)},
          {"vouchers", std::move(vouchers)},
          {"totals",
           {{"opening", rupees(totals.opening)},
            {"dr", rupees(totals.debit)},
            {"cr", rupees(totals.credit)},
            {"closing", rupees(totals.closing)}}}};
}

}  // namespace tavrello::app
