/*
 * Reads and replaces price lists, each a header per level and applicable date with item rates and
 * discounts. A lookup by day picks the latest header dated on or before that day, and the rate is
 * then fetched by that header's id, so a rate comes from one list and is not mixed across dates.
 */
#include "store/price_list_store.hpp"

namespace tavrello::store {
namespace {

// Steps at most once: with the callers' LIMIT 1 that is the wanted header, and no row gives an
// empty result.
std::optional<PriceListHeader> oneHeader(Statement& query) {
  std::optional<PriceListHeader> header;
  if (query.step()) header = PriceListHeader{query.columnInt64(0), query.columnText(1), query.columnText(2)};
  query.reset();
  return header;
}

}  // namespace

std::optional<PriceListHeader> priceListInForce(Database& db, const std::string& level, const std::string& date) {
  auto& query = db.cached(
      "SELECT list_id, price_level, applicable_date FROM price_lists WHERE price_level = ?1 AND applicable_date <= ?2 "
      "ORDER BY applicable_date DESC LIMIT 1");
  query.bindAll(level, date);
  return oneHeader(query);
}

std::optional<PriceListHeader> latestPriceList(Database& db, const std::string& level) {
  auto& query = db.cached(
      "SELECT list_id, price_level, applicable_date FROM price_lists WHERE price_level = ?1 "
      "ORDER BY applicable_date DESC LIMIT 1");
  query.bindAll(level);
  return oneHeader(query);
}

std::vector<PriceListRow> priceListRows(Database& db, std::int64_t list_id) {
  auto& query = db.cached("SELECT item_id, rate_micro, discount_micro FROM price_list_rates WHERE list_id = ?1");
  query.bindAll(list_id);
  std::vector<PriceListRow> rows;
  while (query.step()) rows.push_back({query.columnInt64(0), query.columnInt64(1), query.columnInt64(2)});
  query.reset();
  return rows;
}

std::optional<PriceListRow> priceListRate(Database& db, const std::string& level, std::int64_t item_id,
                                          const std::string& date) {
  const auto list = priceListInForce(db, level, date);
  if (!list) return std::nullopt;
  auto& query = db.cached(
      "SELECT item_id, rate_micro, discount_micro FROM price_list_rates WHERE list_id = ?1 AND item_id = ?2");
  query.bindAll(list->list_id, item_id);
  std::optional<PriceListRow> row;
  // An item missing from the list in force gives no rate; earlier lists are not consulted.
  if (query.step()) row = PriceListRow{query.columnInt64(0), query.columnInt64(1), query.columnInt64(2)};
  query.reset();
  return row;
}

void savePriceList(Database& db, const std::string& level, const std::string& applicable_date,
                   const std::vector<PriceListRow>& rows, const std::string& saved_at, const std::string& saved_by) {
  // The old rates go first because they are found through the old header, whose list_id can no
  // longer be looked up once it is deleted.
  db.cached(
        "DELETE FROM price_list_rates WHERE list_id IN "
        "(SELECT list_id FROM price_lists WHERE price_level = ?1 AND applicable_date = ?2)")
      .bindAll(level, applicable_date)
      .run();
  db.cached("DELETE FROM price_lists WHERE price_level = ?1 AND applicable_date = ?2").bindAll(level, applicable_date).run();
  db.cached("INSERT INTO price_lists (price_level, applicable_date, saved_at, saved_by) VALUES (?1, ?2, ?3, ?4)")
      .bindAll(level, applicable_date, saved_at, saved_by)
      .run();
  // This id ties each new rate row to the new header; an empty `rows` leaves a header with no
  // rates.
  const auto list_id = db.lastInsertRowId();
  for (const auto& row : rows) {
    db.cached("INSERT INTO price_list_rates (list_id, item_id, rate_micro, discount_micro) VALUES (?1, ?2, ?3, ?4)")
        .bindAll(list_id, row.item_id, row.rate_micro, row.discount_micro)
        .run();
  }
}

std::vector<std::string> knownPriceLevels(Database& db) {
  // UNION drops exact repeats, GROUP BY with NOCASE folds names differing only in case, and the
  // filter drops blanks and "Not Applicable" in any case.
  auto& query = db.cached(
      "SELECT name FROM ("
      "  SELECT price_level AS name FROM price_lists"
      "  UNION SELECT trim(json_extract(extra, '$.price_level')) FROM ledgers"
      "  WHERE json_type(extra, '$.price_level') = 'text'"
      ") WHERE name <> '' AND name <> 'Not Applicable' COLLATE NOCASE GROUP BY name COLLATE NOCASE "
      "ORDER BY name COLLATE NOCASE");
  std::vector<std::string> levels;
  while (query.step()) levels.push_back(query.columnText(0));
  query.reset();
  return levels;
}

}  // namespace tavrello::store
