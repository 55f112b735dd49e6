/*
 * Stores and queries bank clearing dates: one bank_clearings row per bank ledger and voucher,
 * holding the bank's date and an amount. Reads join vouchers so that only vouchers with status
 * normal count. The uncleared totals net each voucher's postings on the ledger before splitting
 * them into deposits and withdrawals. Each query uses a cached statement, which is reset after
 * reading so it can be bound again.
 */
#include "store/bank_store.hpp"

namespace tavrello::store {
namespace {

// Open range ends as the statement queries bind them.
std::string lowest(const DateRange& range) { return range.from.empty() ? "0000-00-00" : range.from; }
// Dates are compared as text. "0000-00-00" sorts before and "9999-99-99" after any YYYY-MM-DD
// date, so an empty end becomes unbounded in the inclusive BETWEEN.
std::string highest(const DateRange& range) { return range.to.empty() ? "9999-99-99" : range.to; }

}  // namespace

std::map<std::int64_t, Clearing> clearingsInRange(Database& db, std::int64_t ledger_id, const DateRange& range) {
  auto& query = db.cached(
      "SELECT c.voucher_id, c.bank_date, c.amount_paise FROM bank_clearings c "
      "JOIN vouchers v ON v.voucher_id = c.voucher_id "
      "WHERE c.ledger_id = ?1 AND v.date BETWEEN ?2 AND ?3 AND v.status = 'normal'");
  query.bindAll(ledger_id, lowest(range), highest(range));
  // The result is keyed by voucher id. The ON CONFLICT target in writeClearing implies a unique
  // ledger and voucher pair, so each key is set at most once.
  std::map<std::int64_t, Clearing> clearings;
  while (query.step()) clearings[query.columnInt64(0)] = {query.columnText(1), query.columnInt64(2)};
  query.reset();
  return clearings;
}

std::optional<Clearing> findClearing(Database& db, std::int64_t ledger_id, std::int64_t voucher_id) {
  auto& query = db.cached("SELECT bank_date, amount_paise FROM bank_clearings WHERE ledger_id = ?1 AND voucher_id = ?2");
  query.bindAll(ledger_id, voucher_id);
  std::optional<Clearing> found;
  if (query.step()) found = Clearing{query.columnText(0), query.columnInt64(1)};
  query.reset();
  return found;
}

void writeClearing(Database& db, std::int64_t ledger_id, std::int64_t voucher_id, const Clearing& clearing) {
  // This is an upsert: a second clearing for the same ledger and voucher replaces the date and
  // amount rather than adding a row.
  db.cached(
        "INSERT INTO bank_clearings (ledger_id, voucher_id, bank_date, amount_paise) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (ledger_id, voucher_id) DO UPDATE SET bank_date = excluded.bank_date, "
        "amount_paise = excluded.amount_paise")
      .bindAll(ledger_id, voucher_id, clearing.bank_date, clearing.amount_paise)
      .run();
}

void removeClearing(Database& db, std::int64_t ledger_id, std::int64_t voucher_id) {
  db.cached("DELETE FROM bank_clearings WHERE ledger_id = ?1 AND voucher_id = ?2").bindAll(ledger_id, voucher_id).run();
}

std::int64_t voucherNetOnLedger(Database& db, std::int64_t voucher_id, std::int64_t ledger_id) {
  // The aggregate always yields one row, so step's result is not checked. COALESCE makes the sum 0
  // rather than NULL when the voucher has no postings on the ledger.
  auto& query =
      db.cached("SELECT COALESCE(SUM(amount_paise), 0) FROM postings WHERE voucher_id = ?1 AND ledger_id = ?2");
  query.bindAll(voucher_id, ledger_id);
  query.step();
  const auto net = query.columnInt64(0);
  query.reset();
  return net;
}

domain::UnclearedAmounts unclearedDatedBefore(Database& db, std::int64_t ledger_id, const std::string& before,
                                   const std::string& as_of) {
  // The inner query nets each voucher's postings on the ledger. The outer query sums positive nets
  // as deposits and negated negative nets as withdrawals. Example: a voucher posting +800 and -300
  // to the ledger nets +500 and adds 500 to deposits. Posting dates must be strictly before
  // `before`, and a bank date equal to as_of counts as cleared. The unique clearing per pair keeps
  // the left join from repeating postings.
  auto& query = db.cached(
      "SELECT COALESCE(SUM(CASE WHEN net > 0 THEN net END), 0), COALESCE(SUM(CASE WHEN net < 0 THEN -net END), 0) "
      "FROM (SELECT SUM(p.amount_paise) AS net FROM postings p "
      "JOIN vouchers v ON v.voucher_id = p.voucher_id "
      "LEFT JOIN bank_clearings c ON c.ledger_id = p.ledger_id AND c.voucher_id = p.voucher_id "
      "WHERE p.ledger_id = ?1 AND p.date < ?2 AND v.status = 'normal' AND (c.bank_date IS NULL OR c.bank_date > ?3) "
      "GROUP BY p.voucher_id)");
  query.bindAll(ledger_id, before, as_of);
  query.step();
  domain::UnclearedAmounts sums;
  sums.deposits_paise = query.columnInt64(0);
  sums.withdrawals_paise = query.columnInt64(1);
  query.reset();
  return sums;
}

}  // namespace tavrello::store
