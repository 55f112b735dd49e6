/*
 * Reads sales for analysis: the goods lines of counting sales invoices with their header and
 * party, and monthly voucher totals for a list of kinds. Each function builds one SQL query, binds
 * it through bindAll and copies each row into plain structs. jsonList turns a list of names into
 * JSON array text, so a single bound parameter can feed SQLite's json_each.
 */
#include "store/sales_analysis_store.hpp"

#include "store/vouchers_store.hpp"

namespace tavrello::store {
namespace {

// Escapes only double quote and backslash, each with a backslash, and copies every other byte
// unchanged. For example, the names Sales and Sa"le give ["Sales","Sa\"le"], and an empty vector
// gives [].
std::string jsonList(const std::vector<std::string>& texts) {
  std::string list = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The first element opens with a bare quote and later ones with a comma and a quote, so no
    // trailing comma is left before the closing bracket.
    list += i ? ",\"" : "\"";
    for (const char c : texts[i]) {
      if (c == '"' || c == '\\') list += '\\';
      list += c;
    }
    list += "\"";
  }
  return list + "]";
}

}  // namespace

std::vector<SaleLine> saleLines(Database& db, const std::string& from, const std::string& to) {
  auto query = db.prepare(
      // The line's own columns come through l.*, in the order the reader
      // expects, so its `extra` is never taken for the voucher's.
      "SELECT v.voucher_id, v.date, v.vch_no, t.name, IFNULL(p.name, ''), IFNULL(p.extra, '{}'), l.* "
      "FROM vouchers v JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
      "JOIN (SELECT line_no, " + std::string(kDocumentLineColumns) +
      ", voucher_id AS line_voucher_id FROM voucher_lines WHERE kind = 'item' AND item_id IS NOT NULL) l "
      "ON l.line_voucher_id = v.voucher_id "
      "LEFT JOIN ledgers p ON p.ledger_id = v.party_ledger_id "
      "WHERE v.date BETWEEN ?1 AND ?2 AND v.status = 'normal' AND (t.name = 'Sales' OR t.parent_type = 'Sales') "
      "AND IFNULL(json_extract(v.extra, '$.entry_mode'), '') <> 'accounting' "
      "ORDER BY v.date, v.voucher_id, l.line_no");
  // An empty bound becomes text lying outside any YYYY-MM-DD date, because BETWEEN compares the
  // date strings; an empty `from` with a set `to` reads every sale up to `to`.
  query.bindAll(from.empty() ? std::string("0000-00-00") : from, to.empty() ? std::string("9999-12-31") : to);
  std::vector<SaleLine> lines;
  while (query.step()) {
    SaleLine row;
    row.voucher_id = query.columnInt64(0);
    row.date = query.columnText(1);
    row.vch_no = query.columnText(2);
    row.vch_type = query.columnText(3);
    row.party_name = query.columnText(4);
    row.party_extra_json = query.columnText(5);
    // Column 6 is line_no, the first column of l.*; readDocumentLine reads the
    // kDocumentLineColumns from column 7 on, so the subquery's column order must match what it
    // expects.
    row.line_no = query.columnInt64(6);
    row.line = readDocumentLine(query, 7);
    lines.push_back(std::move(row));
  }
  return lines;
}

// The kinds CTE maps each matching type id to its own name when that name is listed, else to its
// parent type, so a listed type never folds into a listed parent. Amounts are grouped by kind and
// the first seven characters of the date.
std::map<std::string, std::map<std::string, std::int64_t>> voucherTotalsByMonth(Database& db,
                                                                               const std::vector<std::string>& kinds) {
  // The types first, so the vouchers are read by (voucher_type_id, date).
  auto query = db.prepare(
      "WITH kinds(type_id, kind) AS (SELECT voucher_type_id, CASE WHEN name IN (SELECT value FROM json_each(?1)) "
      "THEN name ELSE parent_type END FROM voucher_types WHERE name IN (SELECT value FROM json_each(?1)) "
      "OR parent_type IN (SELECT value FROM json_each(?1))) "
      "SELECT k.kind, substr(v.date, 1, 7), SUM(v.total_paise) FROM kinds k "
      "JOIN vouchers v ON v.voucher_type_id = k.type_id WHERE v.status = 'normal' GROUP BY 1, 2");
  // ?1 appears three times in the SQL, and one bind serves all three, since a numbered parameter
  // holds a single value.
  query.bindAll(jsonList(kinds));
  std::map<std::string, std::map<std::string, std::int64_t>> totals;
  while (query.step()) totals[query.columnText(0)][query.columnText(1)] += query.columnInt64(2);
  return totals;
}

}  // namespace tavrello::store
