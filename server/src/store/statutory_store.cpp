/*
 * Lists the provisional vouchers of a date range for the statutory registers: one cached query
 * joins each voucher to its type and party ledger, and each row is copied into a
 * ProvisionalVoucher.
 */
#include "store/statutory_store.hpp"

namespace tavrello::store {

std::vector<ProvisionalVoucher> provisionalVouchers(Database& db, const DateRange& range) {
  auto& query = db.cached(
      "SELECT v.voucher_id, v.date, t.name, t.parent_type, v.vch_no, v.status, "
      "COALESCE(json_extract(v.extra, '$.is_post_dated'), 0) IN (1, 'true', '1', 'Yes'), "
      "COALESCE(l.name, (SELECT group_concat(name, ', ') FROM voucher_lines WHERE voucher_id = v.voucher_id), ''), "
      "v.narration, v.total_paise, COALESCE(json_extract(v.extra, '$.entry_mode'), '') "
      "FROM vouchers v JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
      "LEFT JOIN ledgers l ON l.ledger_id = v.party_ledger_id "
      "WHERE v.date BETWEEN ?1 AND ?2 AND (v.status IN ('optional', 'post-dated') OR "
      "(t.parent_type = 'Physical Stock' AND v.status <> 'cancelled')) "
      "ORDER BY v.date, v.voucher_id");
  // Empty bounds become text outside any real date, because BETWEEN compares strings; "9999-99-99"
  // sorts after every valid YYYY-MM-DD.
  query.bindAll(range.from.empty() ? std::string("0000-00-00") : range.from,
                range.to.empty() ? std::string("9999-99-99") : range.to);
  std::vector<ProvisionalVoucher> vouchers;
  while (query.step()) {
    ProvisionalVoucher row;
    row.voucher_id = query.columnInt64(0);
    row.date = query.columnText(1);
    row.type_name = query.columnText(2);
    row.kind = query.columnText(3);
    row.vch_no = query.columnText(4);
    row.status = query.columnText(5);
    // Column 6 is the IN test's result: 1 when the extra's is_post_dated is 1, 'true', '1' or
    // 'Yes', else 0; a missing key counts as 0.
    row.post_dated_flag = query.columnInt64(6) != 0;
    // Without a party ledger, the names on the voucher's lines joined by commas are used, then an
    // empty string.
    row.party_name = query.columnText(7);
    row.narration = query.columnText(8);
    row.total_paise = query.columnInt64(9);
    row.entry_mode = query.columnText(10);
    vouchers.push_back(std::move(row));
  }
  query.reset();
  return vouchers;
}

}  // namespace tavrello::store
