/*
 * Checks a company's SQLite books file, opened read-only, for internal consistency, and renders
 * its whole contents as comparable text. auditCompanyFile runs a series of queries; each offending
 * row becomes one line of text in the returned list, which is empty when nothing is found. The
 * ledger and item day totals kept in the file are compared both ways against totals recomputed
 * from postings and stock movements, keyed by their leading columns. contentDigest writes out
 * every table's rows in sorted order, so two files holding the same rows in any order give equal
 * digests.
 */
#include "books_auditor.hpp"

#include <algorithm>
#include <map>
#include <tuple>

#include "store/sqlite.hpp"

namespace books_audit {
namespace {

using tavrello::store::Database;
using tavrello::store::OpenMode;

// Rows of a two-column-key query as key -> values text.
std::map<std::string, std::string> keyedRows(Database& db, const std::string& sql, int key_columns) {
  // The first key_columns columns, each followed by "|", form the key, and the rest form the
  // values, with NULL spelled out. For example, the row (7, d, -1200) with key_columns 2 gives the
  // key "7|d|" and the values "-1200|".
  std::map<std::string, std::string> rows;
  auto query = db.prepare(sql);
  while (query.step()) {
    std::string key, values;
    for (int c = 0; c < query.columnCount(); ++c) {
      (c < key_columns ? key : values) += (query.columnIsNull(c) ? std::string("NULL") : query.columnText(c)) + "|";
    }
    // If a key repeats, the later row's values replace the earlier.
    rows[key] = values;
  }
  return rows;
}

// Reports recomputed keys that are missing from or differ in the kept table, then kept keys with
// no recomputed row. Callers filter out zero totals on both sides, so a zero row and an absent row
// count as the same.
void compareTotals(const std::string& what, const std::map<std::string, std::string>& kept,
                   const std::map<std::string, std::string>& recomputed, std::vector<std::string>& problems) {
  for (const auto& [key, value] : recomputed) {
    const auto found = kept.find(key);
    if (found == kept.end()) {
      problems.push_back(what + " " + key + " missing (should be " + value + ")");
    } else if (found->second != value) {
      problems.push_back(what + " " + key + " is " + found->second + " but the raw rows give " + value);
    }
  }
  for (const auto& [key, value] : kept) {
    if (!recomputed.count(key)) problems.push_back(what + " " + key + " = " + value + " has no raw rows behind it");
  }
}

// Each row the query returns is one problem, with its first column as the detail.
void expectNone(Database& db, const std::string& sql, const std::string& problem, std::vector<std::string>& problems) {
  auto query = db.prepare(sql);
  while (query.step()) problems.push_back(problem + ": " + query.columnText(0));
}

}  // namespace

std::vector<std::string> auditCompanyFile(const std::filesystem::path& company_file) {
  auto db = Database::open(company_file, OpenMode::ReadOnly);
  std::vector<std::string> problems;

  // Each voucher's signed postings must sum to zero. The inner join means vouchers with no
  // postings are not checked here.
  expectNone(db,
             "SELECT v.voucher_id || ' (' || v.vch_no || ') is off by ' || SUM(p.amount_paise) FROM vouchers v "
             "JOIN postings p ON p.voucher_id = v.voucher_id GROUP BY v.voucher_id HAVING SUM(p.amount_paise) <> 0",
             "voucher postings do not sum to zero", problems);

  // Kept non-zero ledger day totals must equal the postings of normal-status vouchers, summed by
  // ledger and date.
  compareTotals("ledger day total",
                keyedRows(db, "SELECT ledger_id, date, amount_paise FROM ledger_day_totals WHERE amount_paise <> 0", 2),
                keyedRows(db,
                          "SELECT p.ledger_id, p.date, SUM(p.amount_paise) FROM postings p JOIN vouchers v "
                          "ON v.voucher_id = p.voucher_id WHERE v.status = 'normal' GROUP BY p.ledger_id, p.date "
                          "HAVING SUM(p.amount_paise) <> 0",
                          2),
                problems);
  // Movements with no voucher always count, so a LEFT JOIN is used; movements of vouchers not in
  // normal status are left out. The key is item, hub and date.
  compareTotals("item day total",
                keyedRows(db,
                          "SELECT item_id, hub_id, date, qty_milli, value_paise FROM item_day_totals "
                          "WHERE qty_milli <> 0 OR value_paise <> 0",
                          3),
                keyedRows(db,
                          "SELECT m.item_id, m.hub_id, m.date, SUM(m.qty_milli), SUM(m.value_paise) "
                          "FROM stock_movements m LEFT JOIN vouchers v ON v.voucher_id = m.voucher_id "
                          "WHERE m.voucher_id IS NULL OR v.status = 'normal' GROUP BY m.item_id, m.hub_id, m.date "
                          "HAVING SUM(m.qty_milli) <> 0 OR SUM(m.value_paise) <> 0",
                          3),
                problems);

  // Trading documents entered with lines (an accounting-mode sale of the
  // accounting voucher screen has none, and is checked as any voucher).
  const std::string documents =
      "SELECT v.voucher_id, v.vch_no, v.total_paise, v.party_ledger_id FROM vouchers v JOIN voucher_types t "
      "ON t.voucher_type_id = v.voucher_type_id WHERE t.parent_type IN ('Sales', 'Purchase', 'Credit Note', "
      "'Debit Note', 'Rejection In', 'Rejection Out') AND EXISTS (SELECT 1 FROM voucher_lines l "
      "WHERE l.voucher_id = v.voucher_id)";
  // A trading document entered with lines must have postings.
  expectNone(db,
             "SELECT d.voucher_id || ' (' || d.vch_no || ')' FROM (" + documents +
                 ") d WHERE NOT EXISTS (SELECT 1 FROM postings p WHERE p.voucher_id = d.voucher_id)",
             "trading document with lines but no postings", problems);
  // Any trading document with a non-zero total needs postings, whether or not it has lines.
  expectNone(db,
             "SELECT v.voucher_id || ' (' || v.vch_no || ')' FROM vouchers v JOIN voucher_types t "
             "ON t.voucher_type_id = v.voucher_type_id WHERE t.parent_type IN ('Sales', 'Purchase', 'Credit Note', "
             "'Debit Note', 'Rejection In', 'Rejection Out') AND v.total_paise <> 0 AND NOT EXISTS "
             "(SELECT 1 FROM postings p WHERE p.voucher_id = v.voucher_id)",
             "trading document without postings", problems);
  // The absolute sum of the party ledger's postings must equal the total, so the sign does not
  // matter between sales and purchases.
  expectNone(db,
             "SELECT d.voucher_id || ' (' || d.vch_no || ')' FROM (" + documents +
                 ") d WHERE d.total_paise <> 0 AND (SELECT ABS(COALESCE(SUM(p.amount_paise), 0)) FROM postings p "
                 "WHERE p.voucher_id = d.voucher_id AND p.ledger_id = d.party_ledger_id) <> d.total_paise",
             "trading document whose party posting is not its total", problems);

  // Rows in these tables must point to an existing voucher.
  for (const char* table : {"postings", "voucher_lines", "bill_refs"}) {
    expectNone(db,
               std::string("SELECT voucher_id FROM ") + table +
                   " x WHERE NOT EXISTS (SELECT 1 FROM vouchers v WHERE v.voucher_id = x.voucher_id)",
               std::string(table) + " row without its voucher", problems);
  }
  // Stock movements may have no voucher; only a voucher id that points nowhere is a problem.
  expectNone(db,
             "SELECT voucher_id FROM stock_movements m WHERE voucher_id IS NOT NULL AND NOT EXISTS "
             "(SELECT 1 FROM vouchers v WHERE v.voucher_id = m.voucher_id)",
             "stock movement without its voucher", problems);
  return problems;
}

std::string contentDigest(const std::filesystem::path& company_file) {
  auto db = Database::open(company_file, OpenMode::ReadOnly);
  std::vector<std::string> tables;
  {
    auto query = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (query.step()) tables.push_back(query.columnText(0));
  }
  std::string digest;
  for (const auto& table : tables) {
    digest += "#" + table + "\n";
    // The table name is quoted as an identifier.
    auto query = db.prepare("SELECT * FROM \"" + table + "\"");
    std::vector<std::string> rows;
    while (query.step()) {
      std::string row;
      for (int c = 0; c < query.columnCount(); ++c) {
        row += (query.columnIsNull(c) ? std::string("NULL") : query.columnText(c)) + "|";
      }
      rows.push_back(std::move(row));
    }
    // Sorting the rows makes the digest depend only on the rows' contents, not on the order they
    // are read in.
    std::sort(rows.begin(), rows.end());
    for (const auto& row : rows) digest += row + "\n";
  }
  return digest;
}

}  // namespace books_audit
