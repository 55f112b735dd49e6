/*
 * Reads what the final accounts need from a company file: the account group chart, the opening
 * stock value, and how much each ledger moved against a set of cash ledgers. Each function
 * prepares its own statement and returns plain rows without writing anything.
 */
#include "store/final_accounts_store.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

namespace tavrello::store {
namespace {

// Any other text, including an empty one, maps to Assets.
domain::Nature natureFrom(const std::string& text) {
  if (text == "Liabilities") return domain::Nature::Liabilities;
  if (text == "Income") return domain::Nature::Income;
  if (text == "Expenses") return domain::Nature::Expenses;
  return domain::Nature::Assets;
}

}  // namespace

std::vector<domain::ChartGroup> chartGroups(Database& db) {
  std::vector<domain::ChartGroup> groups;
  auto query = db.prepare(
      "SELECT group_id, name, parent_id, nature, affects_gross_profit, IFNULL(system_key, '') FROM account_groups");
  while (query.step()) {
    domain::ChartGroup group;
    group.id = query.columnInt64(0);
    group.name = query.columnText(1);
    if (!query.columnIsNull(2)) group.parent_id = query.columnInt64(2);
    group.nature = natureFrom(query.columnText(3));
    group.affects_gross_profit = query.columnInt64(4) != 0;
    group.system_key = query.columnText(5);
    groups.push_back(std::move(group));
  }
  return groups;
}

// Stock movements without a voucher count as opening stock, and IFNULL turns an empty table into
// 0.
std::int64_t openingStockPaise(Database& db) {
  auto query = db.prepare("SELECT IFNULL(SUM(value_paise), 0) FROM stock_movements WHERE voucher_id IS NULL");
  return query.step() ? query.columnInt64(0) : 0;
}

std::vector<CounterLedgerFlow> cashCounterFlows(Database& db, const std::vector<std::int64_t>& cash_ledgers,
                                                const std::string& from, const std::string& to) {
  std::vector<CounterLedgerFlow> flows;
  if (cash_ledgers.empty()) return flows;
  // Sent as one JSON array, for example [3,7], which json_each unpacks so any number of ledgers
  // fits one parameter.
  const std::string ids = nlohmann::json(cash_ledgers).dump();
  // Picks normal vouchers with a cash posting in range (an empty bound leaves that side open) and
  // sums their non-cash postings per ledger; ledger 9 with -500 and +200 yields (9, 500, 200).
  auto query = db.prepare(
      "WITH cash (ledger_id) AS (SELECT value FROM json_each(?1)), "
      "touched (voucher_id) AS (SELECT DISTINCT p.voucher_id FROM postings p "
      "  WHERE p.ledger_id IN cash AND (?2 = '' OR p.date >= ?2) AND (?3 = '' OR p.date <= ?3)) "
      "SELECT p.ledger_id, "
      "  SUM(CASE WHEN p.amount_paise < 0 THEN -p.amount_paise ELSE 0 END), "
      "  SUM(CASE WHEN p.amount_paise > 0 THEN p.amount_paise ELSE 0 END) "
      "FROM touched t JOIN vouchers v ON v.voucher_id = t.voucher_id AND v.status = 'normal' "
      "JOIN postings p ON p.voucher_id = t.voucher_id "
      "WHERE p.ledger_id NOT IN cash GROUP BY p.ledger_id");
  query.bindAll(ids, from, to);
  while (query.step()) flows.push_back({query.columnInt64(0), query.columnInt64(1), query.columnInt64(2)});
  return flows;
}

}  // namespace tavrello::store
