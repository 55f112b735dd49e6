#include "store/final_accounts_store.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

namespace tavrello::store {
namespace {

domain::Nature natureFrom(const std::string& text) {
  if (text == "Liabilities") return domain::Nature::Liabilities;
  if (text == "Income") return domain::Nature::Income;
  if (text == "Expenses") return domain::Nature::Expenses;
  return domain::Nature::Assets;
}

using DayKey = std::pair<std::int64_t, std::string>;  // (item, date)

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

std::map<std::int64_t, domain::StockHistory> stockHistories(Database& db, const std::string& to) {
  // Net quantities per day come from the day totals, which hold only
  // vouchers that count, plus the opening rows; the opening rows are taken
  // back out so they count once, before every voucher.
  std::map<DayKey, domain::StockDay> days;
  {
    auto query = db.prepare(
        "SELECT item_id, date, SUM(qty_milli) FROM item_day_totals WHERE (?1 = '' OR date <= ?1) "
        "GROUP BY item_id, date");
    query.bindAll(to);
    while (query.step()) {
      auto& day = days[{query.columnInt64(0), query.columnText(1)}];
      day.net_qty_milli += query.columnInt64(2);
    }
  }
  std::map<std::int64_t, domain::StockHistory> histories;
  {
    auto query = db.prepare(
        "SELECT item_id, date, SUM(qty_milli), SUM(value_paise) FROM stock_movements WHERE voucher_id IS NULL "
        "GROUP BY item_id, date");
    while (query.step()) {
      const auto item = query.columnInt64(0);
      const auto date = query.columnText(1);
      auto& history = histories[item];
      history.opening_qty_milli += query.columnInt64(2);
      history.opening_paise += query.columnInt64(3);
      if (to.empty() || date <= to) days[{item, date}].net_qty_milli -= query.columnInt64(2);
    }
  }
  {
    // Inward movements of vouchers that count; outward ones never change
    // the average. Read in table order (NOT INDEXED): the voucher of each
    // row is then looked up in ascending order, three times cheaper than
    // walking the item index and jumping about the vouchers.
    auto query = db.prepare(
        "SELECT m.item_id, m.date, SUM(m.qty_milli), SUM(m.value_paise) FROM stock_movements m NOT INDEXED "
        "JOIN vouchers v ON v.voucher_id = m.voucher_id "
        "WHERE m.qty_milli > 0 AND v.status = 'normal' AND (?1 = '' OR m.date <= ?1) GROUP BY m.item_id, m.date");
    query.bindAll(to);
    while (query.step()) {
      auto& day = days[{query.columnInt64(0), query.columnText(1)}];
      day.inward_qty_milli += query.columnInt64(2);
      day.inward_paise += query.columnInt64(3);
    }
  }
  for (auto& [key, day] : days) {
    if (day.net_qty_milli == 0 && day.inward_qty_milli == 0 && day.inward_paise == 0) continue;
    day.date = key.second;
    histories[key.first].days.push_back(std::move(day));  // map order: item, then date
  }
  return histories;
}

std::int64_t openingStockPaise(Database& db) {
  auto query = db.prepare("SELECT IFNULL(SUM(value_paise), 0) FROM stock_movements WHERE voucher_id IS NULL");
  return query.step() ? query.columnInt64(0) : 0;
}

std::vector<CounterLedgerFlow> cashCounterFlows(Database& db, const std::vector<std::int64_t>& cash_ledgers,
                                                const std::string& from, const std::string& to) {
  std::vector<CounterLedgerFlow> flows;
  if (cash_ledgers.empty()) return flows;
  const std::string ids = nlohmann::json(cash_ledgers).dump();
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
