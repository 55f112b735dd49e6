/*
 * Support checks and repairs on a company file: record counts, SQLite's integrity check, reindex
 * and compaction, a list of vouchers whose postings move no money, and removal of rows whose
 * voucher is gone. Removal first notes the ledger and item days the orphans touched in two temp
 * tables. It then deletes the orphans and recomputes only those days' totals from the rows that
 * remain, so day totals and detail rows agree again.
 */
#include "store/maintenance_store.hpp"

#include "store/company_database.hpp"

namespace tavrello::store {
namespace {

// Uses a freshly prepared statement, not a cached one, for a single-row aggregate: one step, then
// column 0 is read.
std::int64_t countOf(Database& db, const char* sql) {
  auto query = db.prepare(sql);
  query.step();
  return query.columnInt64(0);
}

// Each orphan filter is the FROM/WHERE tail shared by the count and the delete, so both act on the
// same rows.
constexpr const char* kOrphanPostings =
    "FROM postings WHERE voucher_id NOT IN (SELECT voucher_id FROM vouchers)";
// Movements without voucher are opening stock and belong to their item.
constexpr const char* kOrphanMovements =
    "FROM stock_movements WHERE voucher_id IS NOT NULL AND voucher_id NOT IN (SELECT voucher_id FROM vouchers)";
constexpr const char* kOrphanLines = "FROM voucher_lines WHERE voucher_id NOT IN (SELECT voucher_id FROM vouchers)";
constexpr const char* kOrphanBillRefs = "FROM bill_refs WHERE voucher_id NOT IN (SELECT voucher_id FROM vouchers)";

std::int64_t countRows(Database& db, const char* from) {
  return countOf(db, (std::string("SELECT COUNT(*) ") + from).c_str());
}

// Day totals count the rows of vouchers of status 'normal' and the
// voucher-less opening stock; rebuilt here for the days an orphan touched.
void rebuildLedgerDays(Database& db) {
  // The touched days' totals are removed first; then the postings of normal vouchers still on
  // those days are summed back in. A day left with no such posting keeps no total row.
  db.exec(
      "DELETE FROM ledger_day_totals WHERE (ledger_id, date) IN "
      "(SELECT ledger_id, date FROM orphan_ledger_days)");
  db.exec(
      "INSERT INTO ledger_day_totals (ledger_id, date, amount_paise) "
      "SELECT p.ledger_id, p.date, SUM(p.amount_paise) FROM postings p "
      "JOIN vouchers v ON v.voucher_id = p.voucher_id AND v.status = 'normal' "
      "WHERE (p.ledger_id, p.date) IN (SELECT ledger_id, date FROM orphan_ledger_days) "
      "GROUP BY p.ledger_id, p.date");
}

void rebuildItemDays(Database& db) {
  db.exec(
      "DELETE FROM item_day_totals WHERE (item_id, hub_id, date) IN "
      "(SELECT item_id, hub_id, date FROM orphan_item_days)");
  // The LEFT JOIN keeps voucher-less opening rows, which the WHERE admits through voucher_id IS
  // NULL. in_qty_milli counts only positive quantities of voucher movements, so opening stock is
  // left out of it. The pool columns sum only rows with in_cost_pool = 1. For example, opening
  // 5000, a purchase of 2000 and a sale of -1000 on one day give qty 6000 and in_qty 2000.
  db.exec(
      "INSERT INTO item_day_totals (item_id, hub_id, date, qty_milli, value_paise, in_qty_milli, pool_qty_milli, "
      "pool_paise) "
      "SELECT m.item_id, m.hub_id, m.date, SUM(m.qty_milli), SUM(m.value_paise), "
      "SUM(CASE WHEN m.voucher_id IS NOT NULL AND m.qty_milli > 0 THEN m.qty_milli ELSE 0 END), "
      "SUM(CASE WHEN m.in_cost_pool = 1 THEN m.qty_milli ELSE 0 END), "
      "SUM(CASE WHEN m.in_cost_pool = 1 THEN m.value_paise ELSE 0 END) FROM stock_movements m "
      "LEFT JOIN vouchers v ON v.voucher_id = m.voucher_id "
      "WHERE (m.voucher_id IS NULL OR v.status = 'normal') "
      "AND (m.item_id, m.hub_id, m.date) IN (SELECT item_id, hub_id, date FROM orphan_item_days) "
      "GROUP BY m.item_id, m.hub_id, m.date");
}

}  // namespace

RecordCounts recordCounts(Database& db) {
  return {countOf(db, "SELECT COUNT(*) FROM ledgers"), countOf(db, "SELECT COUNT(*) FROM items"),
          countOf(db, "SELECT COUNT(*) FROM vouchers")};
}

std::vector<std::string> integrityProblems(Database& db) {
  std::vector<std::string> problems;
  auto query = db.prepare("PRAGMA integrity_check");
  while (query.step()) {
    const std::string line = query.columnText(0);
    // Every line other than "ok" is kept, so a healthy file yields an empty list.
    if (line != "ok") problems.push_back(line);
  }
  return problems;
}

void rebuildIndexesAndCompact(const std::filesystem::path& company_file) {
  // The connection exists only for this call, and REINDEX runs before VACUUM.
  Database db = openCompanyConnection(company_file, OpenMode::ReadWrite);
  db.exec("REINDEX");
  db.exec("VACUUM");
}

OrphanRows countOrphanRows(Database& db) {
  return {countRows(db, kOrphanPostings), countRows(db, kOrphanMovements), countRows(db, kOrphanLines),
          countRows(db, kOrphanBillRefs)};
}

OrphanRows removeOrphanRows(Database& db) {
  const OrphanRows found = countOrphanRows(db);
  // When nothing is found, no temp table is created and nothing is deleted.
  if (found.total() == 0) return found;
  db.exec("CREATE TEMP TABLE IF NOT EXISTS orphan_ledger_days (ledger_id INTEGER, date TEXT)");
  db.exec("CREATE TEMP TABLE IF NOT EXISTS orphan_item_days (item_id INTEGER, hub_id INTEGER, date TEXT)");
  // The temp tables live as long as the connection, so they are emptied before use as well as
  // after.
  db.exec("DELETE FROM orphan_ledger_days");
  db.exec("DELETE FROM orphan_item_days");
  // The touched days must be recorded before the deletes below, because afterwards the orphan rows
  // that name them are gone.
  db.exec(std::string("INSERT INTO orphan_ledger_days SELECT DISTINCT ledger_id, date ") + kOrphanPostings);
  db.exec(std::string("INSERT INTO orphan_item_days SELECT DISTINCT item_id, hub_id, date ") + kOrphanMovements);
  db.exec(std::string("DELETE ") + kOrphanPostings);
  db.exec(std::string("DELETE ") + kOrphanMovements);
  db.exec(std::string("DELETE ") + kOrphanLines);
  db.exec(std::string("DELETE ") + kOrphanBillRefs);
  // The rebuilds run after the deletes so the sums see only the remaining rows.
  rebuildLedgerDays(db);
  rebuildItemDays(db);
  db.exec("DELETE FROM orphan_ledger_days");
  db.exec("DELETE FROM orphan_item_days");
  return found;
}

std::vector<ZeroVoucher> zeroAmountVouchers(Database& db) {
  std::vector<ZeroVoucher> found;
  // A voucher with no postings at all also satisfies NOT EXISTS and is listed.
  auto query = db.prepare(
      "SELECT v.voucher_id, t.name, v.vch_no, v.date FROM vouchers v "
      "JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
      "WHERE NOT EXISTS (SELECT 1 FROM postings p WHERE p.voucher_id = v.voucher_id AND p.amount_paise <> 0) "
      "ORDER BY v.date, v.voucher_id");
  while (query.step()) {
    found.push_back({query.columnInt64(0), query.columnText(1), query.columnText(2), query.columnText(3)});
  }
  return found;
}

}  // namespace tavrello::store
