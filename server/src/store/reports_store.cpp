/*
 * Builds the read queries behind the dashboard, day book, ledger statement and alerts. Range
 * queries share rangeQuery, which takes the cached statement for the SQL text and binds ?1 and ?2
 * to the range and ?3 to the hub when there is one. Each function steps its statement to the end,
 * fills a map or vector, and resets the statement for reuse. Company-wide balances read the
 * per-ledger and per-item day totals, while hub-scoped ones go through vouchers and their
 * postings.
 */
#include "store/reports_store.hpp"

namespace tavrello::store {
namespace {

// Open ends as bounds that sort below and above every stored date, so
// "date BETWEEN ?1 AND ?2" always uses the date indexes.
std::string lowerBound(const DateRange& range) { return range.from; }
// An empty end becomes a far-future date that sorts above every stored date; an empty start
// already sorts below them, so open ends need no other SQL.
std::string upperBound(const DateRange& range) { return range.to.empty() ? "9999-12-31" : range.to; }

// The condition on vouchers `v` for the scope; the hub id is parameter ?3.
// The unstamped variant stays indexable: SQLite answers each side of the OR
// from (hub_id, date).
std::string hubCondition(const HubScope& scope) {
  if (scope.everyHub()) return "";
  return scope.with_unstamped ? " AND (v.hub_id = ?3 OR v.hub_id IS NULL)" : " AND v.hub_id = ?3";
}

// Prepared (and kept) for the scope, with the range and hub bound.
Statement& rangeQuery(Database& db, const std::string& sql, const HubScope& scope, const DateRange& range) {
  // Scope, order and limit change the SQL text, so each variant is cached as its own statement.
  auto& query = db.cached(sql);
  query.bind(1, lowerBound(range));
  query.bind(2, upperBound(range));
  // ?3 is bound only when the SQL contains the hub condition.
  if (scope.hub_id) query.bind(3, *scope.hub_id);
  return query;
}

}  // namespace

std::vector<GroupLink> listGroupLinks(Database& db) {
  std::vector<GroupLink> links;
  auto& query = db.cached("SELECT group_id, parent_id, COALESCE(system_key, '') FROM account_groups");
  while (query.step()) {
    GroupLink link;
    link.group_id = query.columnInt64(0);
    // A NULL parent marks a top-level group and leaves parent_id empty.
    if (!query.columnIsNull(1)) link.parent_id = query.columnInt64(1);
    link.system_key = query.columnText(2);
    links.push_back(std::move(link));
  }
  query.reset();
  return links;
}

std::map<std::int64_t, std::int64_t> postedByLedger(Database& db, const HubScope& scope, const DateRange& range) {
  // Company-wide figures come from the day totals (ledgers x days); a hub's
  // need its vouchers, found through (hub_id, date).
  const std::string sql =
      scope.everyHub()
          ? "SELECT ledger_id, SUM(amount_paise) FROM ledger_day_totals WHERE date BETWEEN ?1 AND ?2 GROUP BY ledger_id"
          : "SELECT p.ledger_id, SUM(p.amount_paise) FROM vouchers v JOIN postings p ON p.voucher_id = v.voucher_id "
            "WHERE v.date BETWEEN ?1 AND ?2 AND v.status = 'normal'" +
                hubCondition(scope) + " GROUP BY p.ledger_id";
  auto& query = rangeQuery(db, sql, scope, range);
  std::map<std::int64_t, std::int64_t> totals;
  while (query.step()) {
    // Ledgers whose postings net to zero are left out, as are ones with no postings.
    if (query.columnInt64(1) != 0) totals[query.columnInt64(0)] = query.columnInt64(1);
  }
  query.reset();
  return totals;
}

std::map<std::pair<std::int64_t, std::string>, std::int64_t> postedByLedgerAndMonth(Database& db,
                                                                                    const HubScope& scope,
                                                                                    const DateRange& range) {
  // The month key is the date's first seven characters, year and month, so amounts posted on two
  // days of one month fold into one entry. Zero sums are kept here.
  const std::string sql =
      scope.everyHub()
          ? "SELECT ledger_id, substr(date, 1, 7), SUM(amount_paise) FROM ledger_day_totals "
            "WHERE date BETWEEN ?1 AND ?2 GROUP BY ledger_id, substr(date, 1, 7)"
          : "SELECT p.ledger_id, substr(v.date, 1, 7), SUM(p.amount_paise) FROM vouchers v "
            "JOIN postings p ON p.voucher_id = v.voucher_id WHERE v.date BETWEEN ?1 AND ?2 AND v.status = 'normal'" +
                hubCondition(scope) + " GROUP BY p.ledger_id, substr(v.date, 1, 7)";
  auto& query = rangeQuery(db, sql, scope, range);
  std::map<std::pair<std::int64_t, std::string>, std::int64_t> totals;
  while (query.step()) totals[{query.columnInt64(0), query.columnText(1)}] = query.columnInt64(2);
  query.reset();
  return totals;
}

std::vector<ReportVoucher> vouchersInRange(Database& db, const HubScope& scope, const DateRange& range,
                                         VoucherOrder order, bool normal_only, std::optional<int> limit) {
  // The direction goes on both keys, so Latest is the exact reverse of Oldest, same-day vouchers
  // included.
  const char* direction = order == VoucherOrder::Latest ? " DESC" : "";
  std::string sql =
      "SELECT v.voucher_id, t.name, t.parent_type, v.vch_no, v.date, v.hub_id, v.status, v.party_ledger_id, "
      "v.total_paise, v.narration, COALESCE(json_extract(v.extra, '$.entry_mode'), '') FROM vouchers v JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
      "WHERE v.date BETWEEN ?1 AND ?2" +
      hubCondition(scope) + (normal_only ? " AND v.status = 'normal'" : "") + " ORDER BY v.date" + direction +
      ", v.voucher_id" + direction;
  // Appended as text, so each limit value makes a distinct cached statement.
  if (limit) sql += " LIMIT " + std::to_string(*limit);
  auto& query = rangeQuery(db, sql, scope, range);
  std::vector<ReportVoucher> heads;
  while (query.step()) {
    ReportVoucher head;
    head.voucher_id = query.columnInt64(0);
    head.type_name = query.columnText(1);
    head.kind = query.columnText(2);
    head.vch_no = query.columnText(3);
    head.date = query.columnText(4);
    // hub_id and party_ledger_id stay empty when NULL: an unstamped voucher or one without a
    // party.
    if (!query.columnIsNull(5)) head.hub_id = query.columnInt64(5);
    head.status = query.columnText(6);
    if (!query.columnIsNull(7)) head.party_ledger_id = query.columnInt64(7);
    head.total_paise = query.columnInt64(8);
    head.narration = query.columnText(9);
    head.entry_mode = query.columnText(10);
    heads.push_back(std::move(head));
  }
  query.reset();
  return heads;
}

std::map<std::int64_t, std::vector<PostingRow>> postingsInRange(Database& db, const HubScope& scope,
                                                                const DateRange& range) {
  // Vouchers of every status are read here; the inner join leaves out vouchers with no postings.
  const std::string sql =
      "SELECT p.voucher_id, p.ledger_id, p.amount_paise FROM vouchers v "
      "JOIN postings p ON p.voucher_id = v.voucher_id WHERE v.date BETWEEN ?1 AND ?2" +
      hubCondition(scope) + " ORDER BY p.voucher_id, p.posting_id";
  auto& query = rangeQuery(db, sql, scope, range);
  std::map<std::int64_t, std::vector<PostingRow>> postings;
  while (query.step()) postings[query.columnInt64(0)].push_back({query.columnInt64(1), query.columnInt64(2)});
  query.reset();
  return postings;
}

std::map<std::int64_t, LineTaxes> lineTaxesInRange(Database& db, const HubScope& scope, const DateRange& range) {
  // Lines are summed per voucher: two lines taxable at 1000 and 500 paise give taxable_paise 1500.
  // Vouchers without lines are absent.
  const std::string sql =
      "SELECT l.voucher_id, SUM(l.taxable_paise), SUM(l.cgst_paise), SUM(l.sgst_paise), SUM(l.igst_paise), "
      "SUM(l.cess_paise) FROM vouchers v JOIN voucher_lines l ON l.voucher_id = v.voucher_id "
      "WHERE v.date BETWEEN ?1 AND ?2" +
      hubCondition(scope) + " GROUP BY l.voucher_id";
  auto& query = rangeQuery(db, sql, scope, range);
  std::map<std::int64_t, LineTaxes> taxes;
  while (query.step()) {
    taxes[query.columnInt64(0)] = {query.columnInt64(1), query.columnInt64(2), query.columnInt64(3),
                                   query.columnInt64(4), query.columnInt64(5)};
  }
  query.reset();
  return taxes;
}

std::vector<PostingRow> voucherPostings(Database& db, std::int64_t voucher_id) {
  auto& query = db.cached("SELECT ledger_id, amount_paise FROM postings WHERE voucher_id = ?1 ORDER BY posting_id");
  query.bindAll(voucher_id);
  std::vector<PostingRow> postings;
  while (query.step()) postings.push_back({query.columnInt64(0), query.columnInt64(1)});
  query.reset();
  return postings;
}

std::vector<StatementRow> ledgerStatementRows(Database& db, std::int64_t ledger_id, const DateRange& range) {
  // Grouping by date and voucher makes one row per voucher day holding the net: postings of +300
  // and -100 paise in one voucher give one row of +200. A zero net still yields a row here.
  auto& query = db.cached(
      "SELECT p.voucher_id, p.date, v.vch_no, t.name, v.narration, SUM(p.amount_paise), t.parent_type, "
      "COALESCE(json_extract(v.extra, '$.entry_mode'), '') FROM postings p "
      "JOIN vouchers v ON v.voucher_id = p.voucher_id JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
      "WHERE p.ledger_id = ?1 AND p.date BETWEEN ?2 AND ?3 AND v.status = 'normal' "
      "GROUP BY p.date, p.voucher_id ORDER BY p.date, p.voucher_id");
  // The ledger is ?1 here, so the range takes ?2 and ?3 rather than rangeQuery's numbering.
  query.bindAll(ledger_id, lowerBound(range), upperBound(range));
  std::vector<StatementRow> rows;
  while (query.step()) {
    rows.push_back({query.columnInt64(0), query.columnText(1), query.columnText(2), query.columnText(3),
                    query.columnText(4), query.columnInt64(5), query.columnText(6), query.columnText(7)});
  }
  query.reset();
  return rows;
}

std::map<std::int64_t, std::vector<PostingRow>> postingsBesideLedger(Database& db, std::int64_t ledger_id,
                                                                     const DateRange& range) {
  // The subquery picks the vouchers, and the outer query returns all their postings, the ledger's
  // own among them.
  auto& query = db.cached(
      "SELECT o.voucher_id, o.ledger_id, o.amount_paise FROM postings o WHERE o.voucher_id IN "
      "(SELECT voucher_id FROM postings WHERE ledger_id = ?1 AND date BETWEEN ?2 AND ?3) "
      "ORDER BY o.voucher_id, o.posting_id");
  query.bindAll(ledger_id, lowerBound(range), upperBound(range));
  std::map<std::int64_t, std::vector<PostingRow>> postings;
  while (query.step()) postings[query.columnInt64(0)].push_back({query.columnInt64(1), query.columnInt64(2)});
  query.reset();
  return postings;
}

std::int64_t ledgerPostedBefore(Database& db, std::int64_t ledger_id, const std::string& date) {
  // Counts only days strictly before `date`; COALESCE gives 0 to a ledger with no earlier days.
  auto& query =
      db.cached("SELECT COALESCE(SUM(amount_paise), 0) FROM ledger_day_totals WHERE ledger_id = ?1 AND date < ?2");
  query.bindAll(ledger_id, date);
  query.step();
  const auto total = query.columnInt64(0);
  query.reset();
  return total;
}

std::vector<OpenBill> openBills(Database& db) {
  // Each (ledger, ref_no) nets its New Ref and Agst Ref amounts: a New Ref of 10000 paise and an
  // Agst Ref of -4000 leave 6000 pending, and a further -6000 settles the bill so HAVING drops it.
  // The bill date is the earliest New Ref date and the due date the latest New Ref due date.
  // References without a number are skipped.
  auto& query = db.cached(
      "SELECT b.ledger_id, b.ref_no, COALESCE(MIN(CASE WHEN b.ref_type = 'New Ref' THEN b.date END), ''), "
      "COALESCE(MAX(CASE WHEN b.ref_type = 'New Ref' THEN b.due_date END), ''), SUM(b.amount_paise) "
      "FROM bill_refs b JOIN vouchers v ON v.voucher_id = b.voucher_id "
      "WHERE v.status = 'normal' AND b.ref_type IN ('New Ref', 'Agst Ref') AND b.ref_no <> '' "
      "GROUP BY b.ledger_id, b.ref_no HAVING SUM(b.amount_paise) <> 0");
  std::vector<OpenBill> bills;
  while (query.step()) {
    bills.push_back({query.columnInt64(0), query.columnText(1), query.columnText(2), query.columnText(3),
                     query.columnInt64(4)});
  }
  query.reset();
  return bills;
}

std::vector<ItemStock> itemStocks(Database& db) {
  // The LEFT JOIN keeps items with no day totals, and COALESCE gives them 0 stock.
  auto& query = db.cached(
      "SELECT i.item_id, i.name, COALESCE(SUM(d.qty_milli), 0), i.extra FROM items i "
      "LEFT JOIN item_day_totals d ON d.item_id = i.item_id GROUP BY i.item_id ORDER BY i.name");
  std::vector<ItemStock> items;
  while (query.step()) {
    items.push_back({query.columnInt64(0), query.columnText(1), query.columnInt64(2), query.columnText(3)});
  }
  query.reset();
  return items;
}

}  // namespace tavrello::store
