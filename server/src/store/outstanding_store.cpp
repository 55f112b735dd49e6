/*
 * Reads the bill references and per-voucher ledger amounts that the outstanding, interest and
 * group statement reports build on. Each query is fixed text plus a hub condition, taken from the
 * database's statement cache by that text, bound, stepped and reset before returning. An empty end
 * date is widened to a far-future bound.
 */
#include "store/outstanding_store.hpp"

namespace tavrello::store {
namespace {

// The condition on vouchers `v` for the scope; the hub id is parameter ?3.
std::string hubCondition(const HubScope& scope) {
  // Every hub adds no condition and leaves ?3 out of the SQL, which is why callers bind ?3 only
  // when the scope names a hub.
  if (scope.everyHub()) return "";
  return scope.with_unstamped ? " AND (v.hub_id = ?3 OR v.hub_id IS NULL)" : " AND v.hub_id = ?3";
}

// An empty `to` becomes a bound above every stored date, so the comparisons need no special case
// for an open end.
std::string upperBound(const std::string& to) { return to.empty() ? "9999-12-31" : to; }

// Column order must match ledgerVoucherSql's SELECT: id, date, type name, number, parent type,
// entry mode, net amount.
LedgerVoucherLine voucherLineOf(Statement& query) {
  return {query.columnInt64(0), query.columnText(1), query.columnText(2), query.columnText(3),
          query.columnText(4),  query.columnText(5), query.columnInt64(6)};
}

// ?1..?2 the dates, ?3 the hub, ?4 the ledger.
std::string ledgerVoucherSql(const HubScope& scope, const char* order) {
  // Postings are summed per voucher and zero nets are dropped: a voucher that debits the ledger
  // 500 paise and credits it 500 yields no line. An empty `order` sorts ascending, and the
  // direction also applies to the id, so vouchers of one day reverse together.
  return "SELECT v.voucher_id, v.date, t.name, v.vch_no, t.parent_type, "
         "COALESCE(json_extract(v.extra, '$.entry_mode'), ''), SUM(p.amount_paise) "
         "FROM postings p JOIN vouchers v ON v.voucher_id = p.voucher_id "
         "JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
         "WHERE p.ledger_id = ?4 AND p.date BETWEEN ?1 AND ?2 AND v.status = 'normal'" +
         hubCondition(scope) + " GROUP BY v.voucher_id HAVING SUM(p.amount_paise) <> 0 ORDER BY v.date " + order +
         ", v.voucher_id " + order;
}

Statement& boundLedgerQuery(Database& db, const std::string& sql, std::int64_t ledger_id, const HubScope& scope,
                            const std::string& from, const std::string& to) {
  auto& query = db.cached(sql);
  query.bind(1, from);
  query.bind(2, upperBound(to));
  if (scope.hub_id) query.bind(3, *scope.hub_id);
  query.bind(4, ledger_id);
  return query;
}

}  // namespace

std::vector<PartyBillEntry> billEntriesAsOn(Database& db, const HubScope& scope, const std::string& to) {
  auto& query = db.cached(
      "SELECT r.ledger_id, r.ref_type, r.ref_no, r.date, r.due_date, r.amount_paise, r.voucher_id "
      "FROM bill_refs r JOIN vouchers v ON v.voucher_id = r.voucher_id "
      "WHERE v.status = 'normal' AND v.date <= ?2" +
      hubCondition(scope) + " ORDER BY r.bill_ref_id");
  // The bound is ?2 so that ?3 stays free for the shared hub condition; this SQL uses no ?1.
  query.bind(2, upperBound(to));
  if (scope.hub_id) query.bind(3, *scope.hub_id);
  std::vector<PartyBillEntry> entries;
  while (query.step()) {
    PartyBillEntry row;
    row.ledger_id = query.columnInt64(0);
    row.entry.ref_type = query.columnText(1);
    row.entry.ref_no = query.columnText(2);
    row.entry.date = query.columnText(3);
    row.entry.due_date = query.columnText(4);
    row.entry.amount_paise = query.columnInt64(5);
    row.entry.voucher_id = query.columnInt64(6);
    entries.push_back(std::move(row));
  }
  query.reset();
  return entries;
}

std::optional<VoucherHeading> voucherHeading(Database& db, std::int64_t voucher_id) {
  auto& query = db.cached(
      "SELECT t.name, v.vch_no, t.parent_type, COALESCE(json_extract(v.extra, '$.entry_mode'), '') "
      "FROM vouchers v JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id WHERE v.voucher_id = ?1");
  query.bindAll(voucher_id);
  // Absent when no voucher has that id; the inner join also yields nothing if its type row is
  // missing.
  std::optional<VoucherHeading> heading;
  if (query.step()) heading = VoucherHeading{query.columnText(0), query.columnText(1), query.columnText(2),
                                             query.columnText(3)};
  query.reset();
  return heading;
}

void ledgerVouchersNewestFirst(Database& db, std::int64_t ledger_id, const HubScope& scope, const std::string& to,
                               const std::function<bool(const LedgerVoucherLine&)>& take) {
  // The empty lower bound sorts below any date, so this spans every voucher up to `to`.
  auto& query = boundLedgerQuery(db, ledgerVoucherSql(scope, "DESC"), ledger_id, scope, "", to);
  while (query.step()) {
    // Stopping leaves later rows unread; the reset below still readies the statement for its next
    // use.
    if (!take(voucherLineOf(query))) break;
  }
  query.reset();
}

std::vector<LedgerVoucherLine> ledgerVoucherLines(Database& db, std::int64_t ledger_id, const HubScope& scope,
                                                  const DateRange& range) {
  auto& query = boundLedgerQuery(db, ledgerVoucherSql(scope, ""), ledger_id, scope, range.from, range.to);
  std::vector<LedgerVoucherLine> lines;
  while (query.step()) lines.push_back(voucherLineOf(query));
  query.reset();
  return lines;
}

}  // namespace tavrello::store
