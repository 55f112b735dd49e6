/*
 * Writes vouchers and opening stock and keeps running day totals in step with them. A voucher's
 * detail rows (postings, stock movements, lines and bill references) are stored for every status.
 * Only a voucher with status normal adds to ledger_day_totals and item_day_totals. Each later
 * change first subtracts the stored rows with sign -1 and then writes again, so the totals keep
 * matching the normal vouchers' rows plus opening stock, which is stored as movements with no
 * voucher. The use checks report the first table that still refers to a ledger, item or voucher
 * type.
 */
#include "store/books_store.hpp"

#include "domain/posting.hpp"

#include <tuple>

namespace tavrello::store {
namespace {

// This is an accumulating upsert. The first amount for a ledger and day creates the row, and later
// amounts, including negative reversals, are added to it.
void addToLedgerDay(Database& db, std::int64_t ledger_id, const std::string& date, std::int64_t amount) {
  db.cached(
        "INSERT INTO ledger_day_totals (ledger_id, date, amount_paise) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (ledger_id, date) DO UPDATE SET amount_paise = amount_paise + excluded.amount_paise")
      .bindAll(ledger_id, date, amount)
      .run();
}

// Whether a stored movement is in the cost pool: openings never are (they
// are the pool's start), a voucher's as it says or by its direction.
bool inCostPool(bool of_voucher, const MovementLine& movement) {
  // When in_cost_pool is unset, direction decides: an inward voucher movement (qty 1500) pools and
  // an outward one (qty -1500) does not.
  return of_voucher && movement.in_cost_pool.value_or(movement.qty_milli > 0);
}

// Adds (sign +1) or takes out (sign -1) a movement's share of its day.
// `of_voucher` false: an opening row, which counts in the net alone.
void addToItemDay(Database& db, const MovementLine& movement, const std::string& date, bool of_voucher,
                  int sign = 1) {
  const bool pooled = inCostPool(of_voucher, movement);
  // Only a voucher's positive quantities count as inward, and an opening row adds to qty and value
  // alone. Example: an outward movement with qty -2000, value -5000 and in_cost_pool unset adds
  // -2000 and -5000, and zero to the in, pool qty and pool value columns. With sign -1, the same
  // figures are subtracted.
  const std::int64_t inward = of_voucher && movement.qty_milli > 0 ? movement.qty_milli : 0;
  db.cached(
        "INSERT INTO item_day_totals (item_id, hub_id, date, qty_milli, value_paise, in_qty_milli, pool_qty_milli, "
        "pool_paise) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) "
        "ON CONFLICT (item_id, hub_id, date) DO UPDATE SET qty_milli = qty_milli + excluded.qty_milli, "
        "value_paise = value_paise + excluded.value_paise, in_qty_milli = in_qty_milli + excluded.in_qty_milli, "
        "pool_qty_milli = pool_qty_milli + excluded.pool_qty_milli, pool_paise = pool_paise + excluded.pool_paise")
      .bindAll(movement.item_id, movement.hub_id, date, sign * movement.qty_milli, sign * movement.value_paise,
               sign * inward, pooled ? sign * movement.qty_milli : 0, pooled ? sign * movement.value_paise : 0)
      .run();
}

void insertMovement(Database& db, std::optional<std::int64_t> voucher_id, const MovementLine& movement,
                    const std::string& date) {
  // in_cost_pool is stored already resolved, so applyToDayTotals reads back the same pooling
  // decision when it reverses the movement. Opening rows always store 0.
  db.cached(
        "INSERT INTO stock_movements (voucher_id, item_id, hub_id, batch, date, qty_milli, value_paise, in_cost_pool) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
      .bindAll(voucher_id, movement.item_id, movement.hub_id, movement.batch, date, movement.qty_milli,
               movement.value_paise, inCostPool(voucher_id.has_value(), movement) ? 1 : 0)
      .run();
}

bool tableExists(Database& db, std::string_view table) {
  // This checks sqlite_master so the use checks can skip tables this file does not have.
  auto& query = db.cached("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  query.bindAll(table);
  const bool found = query.step();
  query.reset();
  return found;
}

bool anyRow(Database& db, const std::string& sql, std::int64_t id) {
  auto& query = db.cached(sql);
  query.bindAll(id);
  const bool found = query.step();
  query.reset();
  return found;
}

// A use of a master in a table that may not exist in this file yet.
struct UseCheck {
  std::string_view table;
  std::string sql;  // selects a row when the master with id ?1 is used
  std::string_view reason;
};

// Checks run in the given order and the first hit's reason is returned. A missing table counts as
// no use.
std::optional<std::string> firstUse(Database& db, const std::vector<UseCheck>& checks, std::int64_t id) {
  for (const auto& check : checks) {
    if (tableExists(db, check.table) && anyRow(db, check.sql, id)) return std::string(check.reason);
  }
  return std::nullopt;
}

// This is declared here because postVoucher calls it before its definition, which is in the second
// anonymous namespace below.
void writeVoucherRows(Database& db, std::int64_t voucher_id, const VoucherDraft& voucher);

}  // namespace

std::int64_t postVoucher(Database& db, const VoucherDraft& voucher) {
  std::vector<std::int64_t> amounts;
  amounts.reserve(voucher.postings.size());
  for (const auto& line : voucher.postings) amounts.push_back(line.amount_paise);
  // The balance is checked before any insert, so an unbalanced draft writes nothing. The error
  // carries the imbalance that postingImbalance reports.
  if (const auto imbalance = domain::postingImbalance(amounts)) {
    throw UnbalancedVoucherError(static_cast<std::int64_t>(*imbalance));
  }

  // ?12 is bound once and fills both created_at and updated_at.
  db.cached(
        "INSERT INTO vouchers (voucher_type_id, vch_no, date, hub_id, status, extra, party_ledger_id, total_paise, "
        "narration, place_of_supply, created_by, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?12)")
      .bindAll(voucher.voucher_type_id, voucher.vch_no, voucher.date, voucher.hub_id, voucher.status,
               voucher.extra_json, voucher.party_ledger_id, voucher.total_paise, voucher.narration,
               voucher.place_of_supply, voucher.created_by, voucher.created_at)
      .run();
  const std::int64_t voucher_id = db.lastInsertRowId();
  // The detail rows need the new voucher_id, so they are written after the header insert.
  writeVoucherRows(db, voucher_id, voucher);
  return voucher_id;
}

namespace {

void writeVoucherRows(Database& db, std::int64_t voucher_id, const VoucherDraft& voucher) {
  // Rows are written for every status, but only normal vouchers change the day totals. Post-dated
  // or other vouchers join the totals later through setVoucherStatus.
  const bool counts = voucher.status == "normal";

  auto& add_posting =
      db.cached("INSERT INTO postings (voucher_id, ledger_id, date, amount_paise) VALUES (?1, ?2, ?3, ?4)");
  for (const auto& line : voucher.postings) {
    add_posting.reset();
    // Each posting takes the voucher's date, which the day totals and the date filters elsewhere
    // read.
    add_posting.bindAll(voucher_id, line.ledger_id, voucher.date, line.amount_paise);
    add_posting.run();
    if (counts) addToLedgerDay(db, line.ledger_id, voucher.date, line.amount_paise);
  }
  for (const auto& movement : voucher.movements) {
    insertMovement(db, voucher_id, movement, voucher.date);
    if (counts) addToItemDay(db, movement, voucher.date, true);
  }
  auto& add_line = db.cached(
      "INSERT INTO voucher_lines (voucher_id, line_no, kind, item_id, ledger_id, name, description, hsn_code, unit, "
      "qty_milli, rate_centipaise, discount_centi, gst_rate_centi, taxable_paise, cgst_paise, sgst_paise, igst_paise, "
      "cess_paise, is_rcm, extra) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
      "?18, ?19, ?20)");
  // Line numbers start at 1 and follow the draft's order.
  std::int64_t line_no = 0;
  for (const auto& line : voucher.lines) {
    add_line.reset();
    add_line.bindAll(voucher_id, ++line_no, line.kind, line.item_id, line.ledger_id, line.name, line.description,
                     line.hsn_code, line.unit, line.qty_milli, line.rate_centipaise, line.discount_centi,
                     line.gst_rate_centi, line.taxable_paise, line.cgst_paise, line.sgst_paise, line.igst_paise,
                     line.cess_paise, line.is_rcm ? 1 : 0, line.extra_json);
    add_line.run();
  }
  auto& add_ref = db.cached(
      "INSERT INTO bill_refs (voucher_id, ledger_id, ref_type, ref_no, date, due_date, amount_paise) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  for (const auto& ref : voucher.bill_refs) {
    add_ref.reset();
    // Each reference takes the voucher's date, while its due date comes from the draft.
    add_ref.bindAll(voucher_id, ref.ledger_id, ref.ref_type, ref.ref_no, voucher.date, ref.due_date,
                    ref.amount_paise);
    add_ref.run();
  }
}

// Adds (sign +1) or takes out (sign -1) a stored voucher's share of the day
// totals.
void applyToDayTotals(Database& db, std::int64_t voucher_id, int sign) {
  // This works from the stored rows rather than a draft, so the reversal subtracts exactly what
  // was added.
  std::vector<std::tuple<std::int64_t, std::string, std::int64_t>> postings;
  {
    auto& query = db.cached("SELECT ledger_id, date, amount_paise FROM postings WHERE voucher_id = ?1");
    query.bindAll(voucher_id);
    while (query.step()) postings.emplace_back(query.columnInt64(0), query.columnText(1), query.columnInt64(2));
    // Each select is read to the end and reset before any upsert runs.
    query.reset();
  }
  for (const auto& [ledger_id, date, amount] : postings) addToLedgerDay(db, ledger_id, date, sign * amount);

  std::vector<std::pair<MovementLine, std::string>> movements;
  {
    auto& query = db.cached(
        "SELECT item_id, hub_id, date, qty_milli, value_paise, in_cost_pool FROM stock_movements WHERE voucher_id = ?1");
    query.bindAll(voucher_id);
    while (query.step()) {
      // The batch is left empty because the totals do not use it. in_cost_pool is set from the
      // stored flag, so the pooled share matches the one added at insert.
      movements.push_back({{query.columnInt64(0), query.columnInt64(1), "", query.columnInt64(3), query.columnInt64(4),
                            query.columnInt64(5) != 0},
                           query.columnText(2)});
    }
    query.reset();
  }
  for (const auto& [movement, date] : movements) addToItemDay(db, movement, date, true, sign);
}

std::string storedStatus(Database& db, std::int64_t voucher_id) {
  auto& query = db.cached("SELECT status FROM vouchers WHERE voucher_id = ?1");
  query.bindAll(voucher_id);
  // An unknown id throws StoreError, so removal, replacement, deletion and status changes stop
  // before touching any row.
  if (!query.step()) {
    query.reset();
    throw StoreError("no such voucher", 0);
  }
  std::string status = query.columnText(0);
  query.reset();
  return status;
}

void removeVoucherRows(Database& db, std::int64_t voucher_id) {
  // Totals are subtracted while the rows still exist, because applyToDayTotals reads them; the
  // deletes come after. The voucher row itself is kept for replaceVoucher to update.
  if (storedStatus(db, voucher_id) == "normal") applyToDayTotals(db, voucher_id, -1);
  for (const char* table : {"postings", "stock_movements", "voucher_lines", "bill_refs"}) {
    db.prepare(std::string("DELETE FROM ") + table + " WHERE voucher_id = ?1").bindAll(voucher_id).run();
  }
}

}  // namespace

void replaceVoucher(Database& db, std::int64_t voucher_id, const VoucherDraft& voucher) {
  std::vector<std::int64_t> amounts;
  for (const auto& line : voucher.postings) amounts.push_back(line.amount_paise);
  // The draft is validated before removal, so an unbalanced draft leaves the stored voucher and
  // its totals as they were.
  if (const auto imbalance = domain::postingImbalance(amounts)) {
    throw UnbalancedVoucherError(static_cast<std::int64_t>(*imbalance));
  }
  removeVoucherRows(db, voucher_id);
  // The voucher keeps its id, and created_by and created_at are not touched. The draft's
  // created_at is written as updated_at.
  db.cached(
        "UPDATE vouchers SET voucher_type_id = ?2, vch_no = ?3, date = ?4, hub_id = ?5, status = ?6, extra = ?7, "
        "party_ledger_id = ?8, total_paise = ?9, narration = ?10, place_of_supply = ?11, updated_at = ?12 "
        "WHERE voucher_id = ?1")
      .bindAll(voucher_id, voucher.voucher_type_id, voucher.vch_no, voucher.date, voucher.hub_id, voucher.status,
               voucher.extra_json, voucher.party_ledger_id, voucher.total_paise, voucher.narration,
               voucher.place_of_supply, voucher.created_at)
      .run();
  // writeVoucherRows adds the new rows to the totals when the new status is normal.
  writeVoucherRows(db, voucher_id, voucher);
}

void setVoucherStatus(Database& db, std::int64_t voucher_id, const std::string& status) {
  const std::string before = storedStatus(db, voucher_id);
  // An unchanged status does nothing. Otherwise, leaving normal subtracts and entering normal
  // adds. Example: post-dated to normal adds once, normal to cancelled subtracts once, and
  // cancelled to post-dated leaves the totals unchanged.
  if (before == status) return;
  if (before == "normal") applyToDayTotals(db, voucher_id, -1);
  db.cached("UPDATE vouchers SET status = ?2 WHERE voucher_id = ?1").bindAll(voucher_id, status).run();
  if (status == "normal") applyToDayTotals(db, voucher_id, +1);
}

void deleteVoucher(Database& db, std::int64_t voucher_id) {
  // Detail rows and their totals go first, then the voucher row.
  removeVoucherRows(db, voucher_id);
  db.cached("DELETE FROM vouchers WHERE voucher_id = ?1").bindAll(voucher_id).run();
}

int promoteDuePostDated(Database& db, const std::string& today) {
  std::vector<std::int64_t> due;
  {
    // date <= today is a text comparison, so a voucher dated exactly today is included.
    auto& query = db.cached("SELECT voucher_id FROM vouchers WHERE status = 'post-dated' AND date <= ?1");
    query.bindAll(today);
    while (query.step()) due.push_back(query.columnInt64(0));
    query.reset();
  }
  // Ids are collected first so the select has finished before setVoucherStatus runs its own
  // statements. The return value is the number promoted.
  for (const auto voucher_id : due) setVoucherStatus(db, voucher_id, "normal");
  return static_cast<int>(due.size());
}

void appendEditLog(Database& db, const EditLogEntry& entry) {
  db.cached(
        "INSERT INTO edit_log (at, username, action, entity, entity_id, vch_type, vch_no, before_json, after_json) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
      .bindAll(entry.at, entry.username, entry.action, entry.entity, entry.entity_id, entry.vch_type, entry.vch_no,
               entry.before_json, entry.after_json)
      .run();
}

void writeOpeningStock(Database& db, const MovementLine& movement, const std::string& date) {
  insertMovement(db, std::nullopt, movement, date);
  // With of_voucher false, the opening adds to quantity and value only, never to inward or the
  // cost pool.
  addToItemDay(db, movement, date, false);
}

void replaceOpeningStock(Database& db, std::int64_t item_id, const std::optional<MovementLine>& opening,
                         const std::string& date) {
  std::vector<std::pair<MovementLine, std::string>> old;
  {
    // Opening rows are the item's movements with no voucher_id.
    auto& query = db.cached(
        "SELECT hub_id, date, qty_milli, value_paise FROM stock_movements WHERE item_id = ?1 AND voucher_id IS NULL");
    query.bindAll(item_id);
    while (query.step()) {
      old.push_back({{item_id, query.columnInt64(0), "", query.columnInt64(2), query.columnInt64(3)},
                     query.columnText(1)});
    }
    query.reset();
  }
  // Each old opening is subtracted at its own stored date before the rows are deleted. Passing no
  // opening just clears them.
  for (const auto& [opening_row, day] : old) addToItemDay(db, opening_row, day, false, -1);
  db.cached("DELETE FROM stock_movements WHERE item_id = ?1 AND voucher_id IS NULL").bindAll(item_id).run();
  if (opening) writeOpeningStock(db, *opening, date);
}

std::map<std::int64_t, std::int64_t> ledgerPostedTotals(Database& db, const std::string& from, const std::string& to) {
  std::map<std::int64_t, std::int64_t> totals;
  // An empty from or to leaves that end open. Because this reads day totals, only normal vouchers
  // count.
  auto& query = db.cached(
      "SELECT ledger_id, SUM(amount_paise) FROM ledger_day_totals "
      "WHERE (?1 = '' OR date >= ?1) AND (?2 = '' OR date <= ?2) GROUP BY ledger_id");
  query.bindAll(from, to);
  while (query.step()) totals[query.columnInt64(0)] = query.columnInt64(1);
  query.reset();
  return totals;
}

std::map<std::int64_t, std::int64_t> itemStockTotals(Database& db) {
  std::map<std::int64_t, std::int64_t> totals;
  // The totals include opening stock, which writeOpeningStock adds to item_day_totals.
  auto& query = db.cached("SELECT item_id, SUM(qty_milli) FROM item_day_totals GROUP BY item_id");
  while (query.step()) totals[query.columnInt64(0)] = query.columnInt64(1);
  query.reset();
  return totals;
}

std::vector<std::string> voucherNumbers(Database& db, std::int64_t voucher_type_id, const std::string& from,
                                        const std::string& to) {
  std::vector<std::string> numbers;
  // Both tables' numbers go into one list. UNION ALL keeps repeats, and status is not filtered, so
  // post-dated and cancelled vouchers' numbers appear too.
  auto& query = db.cached(
      "SELECT vch_no FROM vouchers WHERE voucher_type_id = ?1 AND (?2 = '' OR date >= ?2) AND (?3 = '' OR date <= ?3) "
      // Orders and estimates are numbered in their type's series too.
      "UNION ALL SELECT doc_no FROM trade_documents "
      "WHERE voucher_type_id = ?1 AND (?2 = '' OR date >= ?2) AND (?3 = '' OR date <= ?3)");
  query.bindAll(voucher_type_id, from, to);
  while (query.step()) numbers.push_back(query.columnText(0));
  query.reset();
  return numbers;
}

std::optional<std::string> ledgerUse(Database& db, std::int64_t ledger_id) {
  // The check list is built once, on the first call. The postings check comes first, so its reason
  // wins when both apply.
  static const std::vector<UseCheck> checks = {
      {"postings", "SELECT 1 FROM postings WHERE ledger_id = ?1 LIMIT 1",
       "This ledger has vouchers posted to it; delete or alter those vouchers first."},
      {"trade_documents", "SELECT 1 FROM trade_documents WHERE party_ledger_id = ?1 LIMIT 1",
       "This ledger has orders or quotations; delete those first."},
  };
  return firstUse(db, checks, ledger_id);
}

std::optional<std::string> itemUse(Database& db, std::int64_t item_id) {
  // voucher_id IS NOT NULL skips opening rows, so opening stock alone does not count as a use in
  // vouchers.
  static const std::vector<UseCheck> checks = {
      {"stock_movements", "SELECT 1 FROM stock_movements WHERE item_id = ?1 AND voucher_id IS NOT NULL LIMIT 1",
       "This item is used in vouchers; delete or alter those vouchers first."},
      {"bom_components", "SELECT 1 FROM bom_components WHERE item_id = ?1 LIMIT 1",
       "This item is used in a bill of materials."},
      {"boms", "SELECT 1 FROM boms WHERE item_id = ?1 LIMIT 1", "This item has a bill of materials."},
      {"price_list_rates", "SELECT 1 FROM price_list_rates WHERE item_id = ?1 LIMIT 1",
       "This item is used in a price list."},
      {"trade_document_lines", "SELECT 1 FROM trade_document_lines WHERE item_id = ?1 LIMIT 1",
       "This item is used in orders or quotations; delete or alter those first."},
  };
  return firstUse(db, checks, item_id);
}

std::optional<std::string> voucherTypeUse(Database& db, std::int64_t voucher_type_id) {
  static const std::vector<UseCheck> checks = {
      {"vouchers", "SELECT 1 FROM vouchers WHERE voucher_type_id = ?1 LIMIT 1",
       "Vouchers of this type exist; it cannot be deleted."},
      {"trade_documents", "SELECT 1 FROM trade_documents WHERE voucher_type_id = ?1 LIMIT 1",
       "Orders or quotations of this type exist; it cannot be deleted."},
  };
  return firstUse(db, checks, voucher_type_id);
}

}  // namespace tavrello::store
