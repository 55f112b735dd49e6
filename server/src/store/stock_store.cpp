/*
 * Reads stock figures for the reports from two sources: the per-item, per-hub day totals and the
 * stock_movements rows that carry no voucher, which are the openings. stockHistories and hubDays
 * take each opening back out of the matching day's net, so an opening is counted once, on its own,
 * and never as a day's movement. openingStocks sums those openings per hub. itemMovements,
 * findDocument and pooledReceipt read single vouchers' rows directly. Each function prepares its
 * own statement, and none shares state with another.
 */
#include "store/stock_store.hpp"

#include <utility>

namespace tavrello::store {
namespace {

using DayKey = std::pair<std::int64_t, std::string>;  // (item, date)

}  // namespace

// Two passes: first the day totals go into a map keyed by (item, date), summed over hubs; then the
// openings are added to each item's history and subtracted from that day's net. Example: day D
// totals net 500 and holds a 500 opening, so its net becomes 0, the day is dropped, and
// opening_qty_milli is 500.
std::map<std::int64_t, domain::StockHistory> stockHistories(Database& db, const std::string& to,
                                                            std::optional<std::int64_t> item) {
  // The day totals hold the opening rows in their net too: taken back out
  // here, so they count once, before every voucher.
  std::map<DayKey, domain::StockDay> days;
  {
    // An empty `to` compares equal to '' and reads every date; a NULL item reads every item.
    auto query = db.prepare(
        "SELECT item_id, date, SUM(qty_milli), SUM(pool_qty_milli), SUM(pool_paise) FROM item_day_totals "
        "WHERE (?1 = '' OR date <= ?1) AND (?2 IS NULL OR item_id = ?2) GROUP BY item_id, date");
    query.bindAll(to, item);
    while (query.step()) {
      auto& day = days[{query.columnInt64(0), query.columnText(1)}];
      day.net_qty_milli += query.columnInt64(2);
      day.inward_qty_milli += query.columnInt64(3);
      day.inward_paise += query.columnInt64(4);
    }
  }
  std::map<std::int64_t, domain::StockHistory> histories;
  {
    // Openings are read whatever their date, so one dated after `to` still counts in the opening
    // figures.
    auto query = db.prepare(
        "SELECT item_id, date, SUM(qty_milli), SUM(value_paise) FROM stock_movements "
        "WHERE voucher_id IS NULL AND (?1 IS NULL OR item_id = ?1) GROUP BY item_id, date");
    query.bindAll(item);
    while (query.step()) {
      const auto item_id = query.columnInt64(0);
      const auto date = query.columnText(1);
      auto& history = histories[item_id];
      history.opening_qty_milli += query.columnInt64(2);
      history.opening_paise += query.columnInt64(3);
      // Only dates up to `to` were read from the day totals, so an opening dated later has no net
      // to take back.
      if (to.empty() || date <= to) days[{item_id, date}].net_qty_milli -= query.columnInt64(2);
    }
  }
  // StockDay rows built from the query carry no date, so it is filled from the key here. An item
  // with only openings still gets a history, with no days.
  for (auto& [key, day] : days) {
    // Drops days whose only movement was an opening, along with any other day that nets to
    // nothing.
    if (day.net_qty_milli == 0 && day.inward_qty_milli == 0 && day.inward_paise == 0) continue;
    day.date = key.second;
    histories[key.first].days.push_back(std::move(day));  // map order: item, then date
  }
  return histories;
}

std::vector<HubDay> hubDays(Database& db, const std::string& to, std::optional<std::int64_t> hub,
                            std::optional<std::int64_t> item) {
  std::map<std::tuple<std::int64_t, std::int64_t, std::string>, HubDay> days;
  {
    // No GROUP BY here: a later row with the same (item, hub, date) replaces the earlier one in
    // the map.
    auto query = db.prepare(
        "SELECT item_id, hub_id, date, qty_milli, in_qty_milli FROM item_day_totals "
        "WHERE (?1 = '' OR date <= ?1) AND (?2 IS NULL OR hub_id = ?2) AND (?3 IS NULL OR item_id = ?3)");
    query.bindAll(to, hub, item);
    while (query.step()) {
      HubDay day{query.columnInt64(0), query.columnInt64(1), query.columnText(2), query.columnInt64(3),
                 query.columnInt64(4)};
      days[{day.item_id, day.hub_id, day.date}] = std::move(day);
    }
  }
  {
    auto query = db.prepare(
        "SELECT item_id, hub_id, date, SUM(qty_milli) FROM stock_movements WHERE voucher_id IS NULL "
        "AND (?1 IS NULL OR hub_id = ?1) AND (?2 IS NULL OR item_id = ?2) GROUP BY item_id, hub_id, date");
    query.bindAll(hub, item);
    while (query.step()) {
      // An opening is subtracted only when a day total exists for the same item, hub and date. One
      // dated past `to` finds no entry and is skipped.
      const auto found = days.find({query.columnInt64(0), query.columnInt64(1), query.columnText(2)});
      if (found != days.end()) found->second.net_qty_milli -= query.columnInt64(3);
    }
  }
  std::vector<HubDay> list;
  list.reserve(days.size());
  for (auto& [key, day] : days) {
    // The list comes out in map order: item, then hub, then date.
    if (day.net_qty_milli != 0 || day.inward_qty_milli != 0) list.push_back(std::move(day));
  }
  return list;
}

std::vector<OpeningStock> openingStocks(Database& db, std::optional<std::int64_t> hub,
                                        std::optional<std::int64_t> item) {
  std::vector<OpeningStock> list;
  // Every voucherless row counts, whatever its date, summed per item and hub.
  auto query = db.prepare(
      "SELECT item_id, hub_id, SUM(qty_milli), SUM(value_paise) FROM stock_movements WHERE voucher_id IS NULL "
      "AND (?1 IS NULL OR hub_id = ?1) AND (?2 IS NULL OR item_id = ?2) GROUP BY item_id, hub_id");
  query.bindAll(hub, item);
  while (query.step()) {
    list.push_back({query.columnInt64(0), query.columnInt64(1), query.columnInt64(2), query.columnInt64(3)});
  }
  return list;
}

std::vector<ItemMovement> itemMovements(Database& db, std::int64_t item_id, std::optional<std::int64_t> hub,
                                        const std::string& from, const std::string& to) {
  std::vector<ItemMovement> list;
  // The inner join on vouchers with status 'normal' leaves out opening rows and any other status.
  // IFNULL turns a missing hub, party or entry mode into "".
  auto query = db.prepare(
      "SELECT m.voucher_id, m.date, m.hub_id, IFNULL(h.name, ''), m.qty_milli, m.value_paise, m.in_cost_pool, "
      "v.vch_no, t.name, t.parent_type, IFNULL(l.name, ''), IFNULL(json_extract(v.extra, '$.entry_mode'), '') "
      "FROM stock_movements m "
      "JOIN vouchers v ON v.voucher_id = m.voucher_id AND v.status = 'normal' "
      "JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
      "LEFT JOIN hubs h ON h.hub_id = m.hub_id "
      "LEFT JOIN ledgers l ON l.ledger_id = v.party_ledger_id "
      "WHERE m.item_id = ?1 AND (?2 IS NULL OR m.hub_id = ?2) AND (?3 = '' OR m.date >= ?3) "
      "AND (?4 = '' OR m.date <= ?4) ORDER BY m.date, m.voucher_id, m.movement_id");
  query.bindAll(item_id, hub, from, to);
  while (query.step()) {
    ItemMovement row;
    row.voucher_id = query.columnInt64(0);
    row.date = query.columnText(1);
    row.hub_id = query.columnInt64(2);
    row.hub_name = query.columnText(3);
    row.qty_milli = query.columnInt64(4);
    row.value_paise = query.columnInt64(5);
    row.in_cost_pool = query.columnInt64(6) != 0;
    row.vch_no = query.columnText(7);
    row.type_name = query.columnText(8);
    row.parent_type = query.columnText(9);
    row.party_name = query.columnText(10);
    row.entry_mode = query.columnText(11);
    list.push_back(std::move(row));
  }
  return list;
}

std::optional<DocumentRef> findDocument(Database& db, const std::string& vch_no, const std::vector<std::string>& kinds) {
  auto query = db.prepare(
      "SELECT v.voucher_id, v.date FROM vouchers v JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
      "WHERE v.vch_no = ?1 AND v.status = 'normal' AND (t.parent_type IN (SELECT value FROM json_each(?2)) "
      "OR t.name IN (SELECT value FROM json_each(?2))) ORDER BY v.date DESC, v.voucher_id DESC LIMIT 1");
  // The kinds become a JSON array that json_each expands in both IN lists, so a type matches by
  // parent or by name. An empty `kinds` gives "[]", which matches nothing.
  std::string list = "[";
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (i) list += ",";
    list += "\"" + kinds[i] + "\"";  // fixed type names from the caller, never user text
  }
  list += "]";
  query.bindAll(vch_no, list);
  // Several vouchers may share the number; the query keeps the latest by date, then by id.
  if (!query.step()) return std::nullopt;
  return DocumentRef{query.columnInt64(0), query.columnText(1)};
}

domain::CostPool pooledReceipt(Database& db, std::int64_t voucher_id, std::int64_t item_id) {
  // Only positive, pooled rows count. An aggregate with no GROUP BY always yields one row, and
  // IFNULL turns "none" into {0, 0}, so step's result is not checked.
  auto query = db.prepare(
      "SELECT IFNULL(SUM(qty_milli), 0), IFNULL(SUM(value_paise), 0) FROM stock_movements "
      "WHERE voucher_id = ?1 AND item_id = ?2 AND in_cost_pool = 1 AND qty_milli > 0");
  query.bindAll(voucher_id, item_id);
  query.step();
  return {query.columnInt64(0), query.columnInt64(1)};
}

}  // namespace tavrello::store
