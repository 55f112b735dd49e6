/*
 * Reads stored vouchers and their parts back from the SQLite company file, and answers the lookups
 * a voucher save makes before it writes. The fixed-text queries take a statement from db.cached,
 * bind, step through the rows and reset it, so the shared cached statement can be bound again on
 * the next call. Queries whose IN list grows with the number of type ids are built with
 * placeholders and prepared afresh on each call, as is unbilledChallans. readVoucher depends on
 * the column order of kVoucherSelect, and readDocumentLine on kDocumentLineColumns, so each select
 * list and its reader must change together.
 */
#include "store/vouchers_store.hpp"

#include <algorithm>
#include <set>

namespace tavrello::store {
namespace {

// The text ends in a space so that callers can append a WHERE clause directly. The LEFT JOIN keeps
// vouchers that have no party and leaves columns 10 and 11 null for them.
constexpr std::string_view kVoucherSelect =
    "SELECT v.voucher_id, v.voucher_type_id, t.name, t.parent_type, v.vch_no, v.date, v.hub_id, v.status, v.extra, "
    "v.party_ledger_id, l.name, l.extra, v.total_paise, v.narration, v.place_of_supply, v.created_by, v.created_at, "
    "v.updated_at FROM vouchers v JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
    "LEFT JOIN ledgers l ON l.ledger_id = v.party_ledger_id ";

// Reads the row by column position 0 to 17 of kVoucherSelect. Null hub and party ids stay empty
// optionals. A voucher without a party gets an empty name and "{}" as the party extra.
StoredVoucher readVoucher(const Statement& row) {
  StoredVoucher v;
  v.voucher_id = row.columnInt64(0);
  v.voucher_type_id = row.columnInt64(1);
  v.type_name = row.columnText(2);
  v.parent_type = row.columnText(3);
  v.vch_no = row.columnText(4);
  v.date = row.columnText(5);
  if (!row.columnIsNull(6)) v.hub_id = row.columnInt64(6);
  v.status = row.columnText(7);
  v.extra_json = row.columnText(8);
  if (!row.columnIsNull(9)) v.party_ledger_id = row.columnInt64(9);
  v.party_name = row.columnIsNull(10) ? "" : row.columnText(10);
  v.party_extra_json = row.columnIsNull(11) ? "{}" : row.columnText(11);
  v.total_paise = row.columnInt64(12);
  v.narration = row.columnText(13);
  v.place_of_supply = row.columnText(14);
  v.created_by = row.columnText(15);
  v.created_at = row.columnText(16);
  v.updated_at = row.columnText(17);
  return v;
}

// "?1, ?2, ..." for a list of ids bound after `first` other parameters.
std::string placeholders(std::size_t count, int first) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) text += ", ";
    // For example, count 3 and first 2 give "?2, ?3, ?4", the slots that voucherIdByNumber binds
    // after vch_no at ?1.
    text += "?" + std::to_string(first + static_cast<int>(i));
  }
  return text;
}

}  // namespace

std::optional<StoredVoucher> findVoucher(Database& db, std::int64_t voucher_id) {
  auto& query = db.cached(std::string(kVoucherSelect) + "WHERE v.voucher_id = ?1");
  query.bindAll(voucher_id);
  std::optional<StoredVoucher> found;
  // Only the first row is read, and an absent voucher leaves the optional empty.
  if (query.step()) found = readVoucher(query);
  // Resetting after the read leaves the cached statement free for the next caller to bind.
  query.reset();
  return found;
}

// Reads 18 consecutive columns starting at `first`, in the order of kDocumentLineColumns. A query
// that selects other columns ahead of them can pass their count; voucherLines passes 0. A null
// item_id or ledger_id stays unset, and any non-zero is_rcm reads as true.
DocumentLine readDocumentLine(Statement& query, int first) {
  DocumentLine line;
  line.kind = query.columnText(first);
  if (!query.columnIsNull(first + 1)) line.item_id = query.columnInt64(first + 1);
  if (!query.columnIsNull(first + 2)) line.ledger_id = query.columnInt64(first + 2);
  line.name = query.columnText(first + 3);
  line.description = query.columnText(first + 4);
  line.hsn_code = query.columnText(first + 5);
  line.unit = query.columnText(first + 6);
  line.qty_milli = query.columnInt64(first + 7);
  line.rate_centipaise = query.columnInt64(first + 8);
  line.discount_centi = query.columnInt64(first + 9);
  line.gst_rate_centi = query.columnInt64(first + 10);
  line.taxable_paise = query.columnInt64(first + 11);
  line.cgst_paise = query.columnInt64(first + 12);
  line.sgst_paise = query.columnInt64(first + 13);
  line.igst_paise = query.columnInt64(first + 14);
  line.cess_paise = query.columnInt64(first + 15);
  line.is_rcm = query.columnInt64(first + 16) != 0;
  line.extra_json = query.columnText(first + 17);
  return line;
}

std::vector<DocumentLine> voucherLines(Database& db, std::int64_t voucher_id) {
  std::vector<DocumentLine> lines;
  auto& query = db.cached(
      "SELECT " + std::string(kDocumentLineColumns) + " FROM voucher_lines WHERE voucher_id = ?1 ORDER BY line_no");
  query.bindAll(voucher_id);
  while (query.step()) lines.push_back(readDocumentLine(query, 0));
  query.reset();
  return lines;
}

std::vector<StoredPosting> postingsWithLedgers(Database& db, std::int64_t voucher_id) {
  std::vector<StoredPosting> postings;
  auto& query = db.cached(
      "SELECT p.ledger_id, l.name, COALESCE(g.name, ''), p.amount_paise FROM postings p "
      "JOIN ledgers l ON l.ledger_id = p.ledger_id LEFT JOIN account_groups g ON g.group_id = l.group_id "
      "WHERE p.voucher_id = ?1 ORDER BY p.posting_id");
  query.bindAll(voucher_id);
  while (query.step()) {
    // The braced values follow the select order, so the member order of StoredPosting must match
    // it.
    postings.push_back({query.columnInt64(0), query.columnText(1), query.columnText(2), query.columnInt64(3)});
  }
  query.reset();
  return postings;
}

std::vector<BillRef> voucherBillRefs(Database& db, std::int64_t voucher_id) {
  std::vector<BillRef> refs;
  auto& query = db.cached(
      "SELECT ledger_id, ref_type, ref_no, due_date, amount_paise FROM bill_refs WHERE voucher_id = ?1 "
      "ORDER BY bill_ref_id");
  query.bindAll(voucher_id);
  while (query.step()) {
    // Here too the select order must line up with the member order of BillRef.
    refs.push_back({query.columnInt64(0), query.columnText(1), query.columnText(2), query.columnText(3),
                    query.columnInt64(4)});
  }
  query.reset();
  return refs;
}

std::vector<MovementLine> voucherMovements(Database& db, std::int64_t voucher_id) {
  std::vector<MovementLine> movements;
  auto& query = db.cached(
      "SELECT item_id, hub_id, batch, qty_milli, value_paise, in_cost_pool FROM stock_movements WHERE voucher_id = ?1 "
      "ORDER BY movement_id");
  query.bindAll(voucher_id);
  while (query.step()) {
    // in_cost_pool is stored as an integer, and any non-zero value becomes true.
    movements.push_back({query.columnInt64(0), query.columnInt64(1), query.columnText(2), query.columnInt64(3),
                         query.columnInt64(4), query.columnInt64(5) != 0});
  }
  query.reset();
  return movements;
}

std::optional<std::int64_t> voucherIdByNumber(Database& db, const std::string& vch_no,
                                              const std::vector<std::int64_t>& voucher_type_ids) {
  // An empty type list returns before any SQL is built, so the IN list always has at least one
  // slot.
  if (voucher_type_ids.empty()) return std::nullopt;
  auto query = db.prepare("SELECT voucher_id FROM vouchers WHERE vch_no = ?1 AND voucher_type_id IN (" +
                          placeholders(voucher_type_ids.size(), 2) + ") ORDER BY date DESC, voucher_id DESC LIMIT 1");
  query.bind(1, vch_no);
  for (std::size_t i = 0; i < voucher_type_ids.size(); ++i) query.bind(static_cast<int>(i) + 2, voucher_type_ids[i]);
  if (!query.step()) return std::nullopt;
  return query.columnInt64(0);
}

bool voucherNumberTaken(Database& db, std::int64_t voucher_type_id, const std::string& vch_no,
                        const std::string& from, const std::string& to, std::int64_t except_voucher_id) {
  // vouchers_by_number finds the few rows with this number (as typed, or
  // in capitals or small letters: "inv/7" and "INV/7" are one number to a
  // reader); the rest is a filter over them.
  auto& query = db.cached(
      "SELECT 1 FROM vouchers WHERE vch_no IN (?1, upper(?1), lower(?1)) AND voucher_type_id = ?2 AND voucher_id <> ?3 "
      "AND (?4 = '' OR date >= ?4) AND (?5 = '' OR date <= ?5) LIMIT 1");
  // The bind order is ?1 vch_no, ?2 type, ?3 the voucher to skip, ?4 from, ?5 to. An empty from or
  // to switches that bound off through the "?n = ''" test.
  query.bindAll(vch_no, voucher_type_id, except_voucher_id, from, to);
  const bool taken = query.step();
  query.reset();
  return taken;
}

std::optional<std::string> outwardNumberHolder(Database& db, bool notes, const std::string& vch_no,
                                               const std::string& from, const std::string& to,
                                               std::int64_t except_voucher_id) {
  auto& query = db.cached(
      "SELECT t.name FROM vouchers v JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
      "WHERE v.vch_no IN (?1, upper(?1), lower(?1)) AND v.voucher_id <> ?2 AND v.date >= ?3 AND v.date <= ?4 "
      "AND (CASE WHEN ?5 THEN t.parent_type IN ('Credit Note', 'Rejection In') ELSE t.parent_type = 'Sales' END) "
      "LIMIT 1");
  // The flag is bound as 1 or 0 so that the CASE takes the credit-note and rejection-in branch or
  // the sales branch.
  query.bindAll(vch_no, except_voucher_id, from, to, notes ? 1 : 0);
  std::optional<std::string> holder;
  // The answer is the type name of the first match found, not its number.
  if (query.step()) holder = query.columnText(0);
  query.reset();
  return holder;
}

bool hubExists(Database& db, std::int64_t hub_id) {
  auto& query = db.cached("SELECT 1 FROM hubs WHERE hub_id = ?1");
  query.bindAll(hub_id);
  const bool found = query.step();
  query.reset();
  return found;
}

std::int64_t itemQuantityAt(Database& db, std::int64_t item_id, std::int64_t hub_id, const std::string& date) {
  // The sum includes the given date, and ISO dates order correctly as text. IFNULL turns "no rows"
  // into 0. The quantity is in thousandths, so 2.5 units reads as 2500.
  auto& query = db.cached(
      "SELECT IFNULL(SUM(qty_milli), 0) FROM item_day_totals WHERE item_id = ?1 AND hub_id = ?2 AND date <= ?3");
  query.bindAll(item_id, hub_id, date);
  // Stepping an aggregate always yields a row. The 0 fallback applies only if no row comes back.
  const std::int64_t quantity = query.step() ? query.columnInt64(0) : 0;
  query.reset();
  return quantity;
}

std::optional<std::string> challanBilledBy(Database& db, std::int64_t challan_id, std::int64_t except_voucher_id) {
  // Challans are few and billed rarely; a scan of the vouchers' extra is
  // cheaper than keeping an index for it on every voucher.
  auto& query = db.cached(
      "SELECT vch_no FROM vouchers WHERE json_extract(extra, '$.billed_challan_id') = ?1 AND voucher_id <> ?2 "
      "LIMIT 1");
  // The integer challan id is compared with the value json_extract pulls from each voucher's
  // extra.
  query.bindAll(challan_id, except_voucher_id);
  std::optional<std::string> number;
  if (query.step()) number = query.columnText(0);
  query.reset();
  return number;
}

// The IS NOT NULL filter in the subquery matters: if the NOT IN list held a NULL, SQL would return
// no rows at all. Any voucher naming a challan as billed excludes it, with no voucher skipped.
std::vector<StoredVoucher> unbilledChallans(Database& db, std::int64_t party_ledger_id, const std::string& kind) {
  // The billed ones are read once (the same scan challanBilledBy makes),
  // then the party's challans through vouchers_by_party.
  auto query = db.prepare(std::string(kVoucherSelect) +
                          "WHERE v.party_ledger_id = ?1 AND v.status = 'normal' AND (t.name = ?2 OR t.parent_type = ?2) "
                          "AND v.voucher_id NOT IN (SELECT json_extract(extra, '$.billed_challan_id') FROM vouchers "
                          "WHERE json_extract(extra, '$.billed_challan_id') IS NOT NULL) "
                          "ORDER BY v.date, v.voucher_id");
  // ?2 matches either a type's own name or its parent type, so types created under "Delivery Note"
  // are included.
  query.bindAll(party_ledger_id, kind);
  std::vector<StoredVoucher> found;
  while (query.step()) found.push_back(readVoucher(query));
  return found;
}

std::optional<LineRate> lastLineRate(Database& db, std::int64_t party_ledger_id, std::int64_t item_id,
                                     const std::vector<std::int64_t>& voucher_type_ids) {
  // An empty type list means there is nothing to search.
  if (voucher_type_ids.empty()) return std::nullopt;
  // The party's vouchers (vouchers_by_party, newest first), then their
  // lines of the item.
  auto query = db.prepare(
      "SELECT vl.rate_centipaise, vl.discount_centi FROM vouchers v "
      "JOIN voucher_lines vl ON vl.voucher_id = v.voucher_id AND vl.kind = 'item' AND vl.item_id = ?2 "
      "WHERE v.party_ledger_id = ?1 AND v.status = 'normal' AND v.voucher_type_id IN (" +
      placeholders(voucher_type_ids.size(), 3) + ") ORDER BY v.date DESC, v.voucher_id DESC, vl.line_no DESC LIMIT 1");
  // The party is ?1, the item ?2, and the type ids run from ?3 onward.
  query.bind(1, party_ledger_id);
  query.bind(2, item_id);
  for (std::size_t i = 0; i < voucher_type_ids.size(); ++i) query.bind(static_cast<int>(i) + 3, voucher_type_ids[i]);
  if (!query.step()) return std::nullopt;
  return LineRate{query.columnInt64(0), query.columnInt64(1)};
}

std::optional<LastItemLine> lastItemLine(Database& db, std::int64_t item_id,
                                         const std::vector<std::int64_t>& voucher_type_ids) {
  if (voucher_type_ids.empty()) return std::nullopt;
  // The LEFT JOIN keeps vouchers without a party, and COALESCE gives them an empty name.
  auto query = db.prepare(
      "SELECT COALESCE(l.name, ''), vl.rate_centipaise FROM voucher_lines vl "
      "JOIN vouchers v ON v.voucher_id = vl.voucher_id "
      "LEFT JOIN ledgers l ON l.ledger_id = v.party_ledger_id "
      "WHERE vl.kind = 'item' AND vl.item_id = ?1 AND v.status = 'normal' AND v.voucher_type_id IN (" +
      placeholders(voucher_type_ids.size(), 2) + ") ORDER BY v.date DESC, v.voucher_id DESC, vl.line_no DESC LIMIT 1");
  query.bind(1, item_id);
  for (std::size_t i = 0; i < voucher_type_ids.size(); ++i) query.bind(static_cast<int>(i) + 2, voucher_type_ids[i]);
  if (!query.step()) return std::nullopt;
  return LastItemLine{query.columnText(0), query.columnInt64(1)};
}

}  // namespace tavrello::store
