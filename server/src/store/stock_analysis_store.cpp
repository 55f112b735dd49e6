/*
 * Reads stock movements for aging, batch and movement-kind analysis. Opening stock is the
 * movements with no voucher; these count in every balance whatever the date bound. agingHubDays
 * combines the per-day totals with openingRows and subtracts the opening quantities from each
 * day's net, so openings can be aged as a layer of their own. The other functions aggregate
 * stock_movements directly, keeping only normal vouchers dated up to `to`, and an empty `to` means
 * no limit.
 */
#include "store/stock_analysis_store.hpp"

#include <map>
#include <tuple>

namespace tavrello::store {

std::vector<AgingHubDay> agingHubDays(Database& db, const std::string& to, std::optional<std::int64_t> hub) {
  // The day totals hold the opening rows in their net too: taken back out,
  // as the openings are a layer of their own.
  std::map<std::tuple<std::int64_t, std::int64_t, std::string>, std::int64_t> openings;
  // Keyed by item, hub and date, the same grouping as the day totals, so each day finds its own
  // opening quantity.
  for (const auto& row : openingRows(db, hub)) openings[{row.item_id, row.hub_id, row.date}] += row.qty_milli;

  std::vector<AgingHubDay> days;
  auto query = db.prepare(
      "SELECT item_id, hub_id, date, in_qty_milli, qty_milli, pool_qty_milli, pool_paise FROM item_day_totals "
      "WHERE (?1 = '' OR date <= ?1) AND (?2 IS NULL OR hub_id = ?2) ORDER BY item_id, hub_id, date");
  // An empty optional hub binds NULL, making "?2 IS NULL" true, so every hub is read; an empty
  // `to` reads every date.
  query.bindAll(to, hub);
  while (query.step()) {
    AgingHubDay day{query.columnInt64(0), query.columnInt64(1), query.columnText(2), query.columnInt64(3),
                    query.columnInt64(4),  query.columnInt64(5), query.columnInt64(6)};
    if (const auto found = openings.find({day.item_id, day.hub_id, day.date}); found != openings.end()) {
      // For example, a day with a net of 5000 milli that includes an opening of 3000 keeps a net
      // of 2000.
      day.net_qty_milli -= found->second;
    }
    // A day left with no inflow and no net is dropped.
    if (day.in_qty_milli != 0 || day.net_qty_milli != 0) days.push_back(std::move(day));
  }
  return days;
}

std::vector<OpeningRow> openingRows(Database& db, std::optional<std::int64_t> hub) {
  std::vector<OpeningRow> rows;
  auto query = db.prepare(
      "SELECT item_id, hub_id, date, SUM(qty_milli), SUM(value_paise) FROM stock_movements "
      "WHERE voucher_id IS NULL AND (?1 IS NULL OR hub_id = ?1) GROUP BY item_id, hub_id, date");
  // The same NULL rule applies to the hub, and there is no date bound, so every opening row of the
  // chosen hubs is read.
  query.bindAll(hub);
  while (query.step()) {
    rows.push_back({query.columnInt64(0), query.columnInt64(1), query.columnText(2), query.columnInt64(3),
                    query.columnInt64(4)});
  }
  return rows;
}

// Opening movements count whatever `to` is. The last two sums cover only inflows, the quantity and
// the value received for each batch.
std::vector<BatchBalance> batchBalances(Database& db, const std::string& to) {
  // Read through the partial index of the movements that carry a batch.
  std::vector<BatchBalance> rows;
  auto query = db.prepare(
      "SELECT m.item_id, m.batch, SUM(m.qty_milli), SUM(CASE WHEN m.qty_milli > 0 THEN m.qty_milli ELSE 0 END), "
      "SUM(CASE WHEN m.qty_milli > 0 THEN m.value_paise ELSE 0 END) "
      "FROM stock_movements m LEFT JOIN vouchers v ON v.voucher_id = m.voucher_id "
      "WHERE m.batch <> '' AND (m.voucher_id IS NULL OR (v.status = 'normal' AND (?1 = '' OR m.date <= ?1))) "
      "GROUP BY m.item_id, m.batch ORDER BY m.item_id, m.batch");
  query.bindAll(to);
  while (query.step()) {
    rows.push_back({query.columnInt64(0), query.columnText(1), query.columnInt64(2), query.columnInt64(3),
                    query.columnInt64(4)});
  }
  return rows;
}

std::vector<BatchExpiry> batchExpiries(Database& db) {
  // The latest line of each batch that names an expiry wins: a correction
  // on a later receipt is what the goods carry now.
  std::vector<BatchExpiry> rows;
  auto query = db.prepare(
      "SELECT l.item_id, json_extract(l.extra, '$.batch_no'), json_extract(l.extra, '$.expiry_date') "
      "FROM voucher_lines l JOIN vouchers v ON v.voucher_id = l.voucher_id AND v.status = 'normal' "
      "WHERE l.voucher_id IN (SELECT voucher_id FROM stock_movements WHERE batch <> '' AND voucher_id IS NOT NULL) "
      "AND json_extract(l.extra, '$.batch_no') IS NOT NULL AND l.item_id IS NOT NULL "
      "AND IFNULL(json_extract(l.extra, '$.expiry_date'), '') <> '' "
      "ORDER BY l.item_id, v.date, l.line_id");
  while (query.step()) {
    BatchExpiry row{query.columnInt64(0), query.columnText(1), query.columnText(2)};
    // A row with the same item and batch as the previous output replaces its expiry, so the later
    // one by date, then line, wins.
    if (!rows.empty() && rows.back().item_id == row.item_id && rows.back().batch == row.batch) {
      rows.back().expiry = row.expiry;
    } else {
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::vector<KindMovement> movementsByKind(Database& db, const std::vector<std::int64_t>& items,
                                          const std::string& from, const std::string& to) {
  std::string list = "[";
  // Integer ids need no quoting in the JSON array; an empty list gives [] and therefore no rows.
  for (std::size_t i = 0; i < items.size(); ++i) list += (i ? "," : "") + std::to_string(items[i]);
  list += "]";
  std::vector<KindMovement> rows;
  auto query = db.prepare(
      "SELECT m.item_id, IFNULL(CASE WHEN t.parent_type <> '' THEN t.parent_type ELSE t.name END, ''), "
      "(m.voucher_id IS NULL OR m.date < ?2), "
      "SUM(CASE WHEN m.qty_milli > 0 THEN m.qty_milli ELSE 0 END), "
      "SUM(CASE WHEN m.qty_milli < 0 THEN -m.qty_milli ELSE 0 END) "
      "FROM stock_movements m LEFT JOIN vouchers v ON v.voucher_id = m.voucher_id "
      "LEFT JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
      "WHERE m.item_id IN (SELECT value FROM json_each(?1)) "
      "AND (m.voucher_id IS NULL OR (v.status = 'normal' AND (?3 = '' OR m.date <= ?3))) "
      "GROUP BY 1, 2, 3");
  // `from` does not filter rows; it only sets column 2, which is 1 for openings and for movements
  // dated before it. Openings have no voucher type, so their kind is the empty string.
  query.bindAll(list, from, to);
  while (query.step()) {
    // Column 2 separates what came before the period from what falls within it.
    rows.push_back({query.columnInt64(0), query.columnText(1), query.columnInt64(2) != 0, query.columnInt64(3),
                    query.columnInt64(4)});
  }
  return rows;
}

}  // namespace tavrello::store
