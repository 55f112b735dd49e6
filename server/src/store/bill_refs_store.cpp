/*
 * Reads bill-wise references of a ledger and finds built-in ledgers by their system key. Each read
 * uses a cached statement that is reset after use.
 */
#include "store/bill_refs_store.hpp"

namespace tavrello::store {

std::vector<domain::BillEntry> billEntriesOfLedger(Database& db, std::int64_t ledger_id,
                                                   std::optional<std::int64_t> except_voucher_id) {
  std::vector<domain::BillEntry> entries;
  // IS NOT, unlike !=, is true when compared with NULL, so an absent except_voucher_id keeps every
  // reference. bill_ref_id breaks ties between references on the same date in insertion order.
  auto& query = db.cached(
      "SELECT r.ref_type, r.ref_no, r.date, r.due_date, r.amount_paise, r.voucher_id "
      "FROM bill_refs r JOIN vouchers v ON v.voucher_id = r.voucher_id "
      "WHERE r.ledger_id = ?1 AND v.status = 'normal' AND r.voucher_id IS NOT ?2 "
      "ORDER BY r.date, r.bill_ref_id");
  query.bindAll(ledger_id, except_voucher_id);
  while (query.step()) {
    domain::BillEntry entry;
    entry.ref_type = query.columnText(0);
    entry.ref_no = query.columnText(1);
    entry.date = query.columnText(2);
    entry.due_date = query.columnText(3);
    entry.amount_paise = query.columnInt64(4);
    entry.voucher_id = query.columnInt64(5);
    entries.push_back(std::move(entry));
  }
  query.reset();
  return entries;
}

std::optional<std::int64_t> ledgerIdBySystemKey(Database& db, const std::string& key) {
  auto& query = db.cached("SELECT ledger_id FROM ledgers WHERE system_key = ?1");
  query.bindAll(key);
  std::optional<std::int64_t> id;
  // Only the first match is read, and no match gives an empty optional.
  if (query.step()) id = query.columnInt64(0);
  query.reset();
  return id;
}

}  // namespace tavrello::store
