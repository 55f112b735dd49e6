/*
 * Reads the books for matching bank statement lines, using cached statements that are reset once
 * their rows are read, so the next call starts from fresh bindings.
 */
#include "store/statement_matching_store.hpp"

namespace tavrello::store {

std::vector<domain::BookedNarration> bookedNarrations(Database& db, std::size_t limit) {
  auto& query = db.cached(
      "SELECT v.party_ledger_id, l.name, v.narration FROM vouchers v "
      "JOIN ledgers l ON l.ledger_id = v.party_ledger_id "
      "WHERE v.status = 'normal' AND v.narration <> '' "
      "ORDER BY v.date DESC, v.voucher_id DESC LIMIT ?1");
  // Newest first, by date and then voucher id, so the list holds the most recent narrations.
  query.bindAll(static_cast<std::int64_t>(limit));
  std::vector<domain::BookedNarration> rows;
  while (query.step()) rows.push_back({query.columnInt64(0), query.columnText(1), query.columnText(2)});
  query.reset();
  return rows;
}

std::vector<BookedBankLine> vouchersOnBankLedger(Database& db, std::int64_t bank_ledger_id, const std::string& date,
                                                 std::int64_t net_paise) {
  auto& query = db.cached(
      "SELECT v.voucher_id, v.narration FROM vouchers v "
      "JOIN postings p ON p.voucher_id = v.voucher_id "
      "WHERE p.ledger_id = ?1 AND p.date = ?2 AND v.status = 'normal' "
      "GROUP BY v.voucher_id HAVING SUM(p.amount_paise) = ?3 ORDER BY v.voucher_id");
  // A voucher is kept only when its postings to this ledger on that date sum to net_paise; for
  // example, postings of 500 and -200 match a net of 300.
  query.bindAll(bank_ledger_id, date, net_paise);
  std::vector<BookedBankLine> rows;
  while (query.step()) rows.push_back({query.columnInt64(0), query.columnText(1)});
  query.reset();
  return rows;
}

}  // namespace tavrello::store
