/*
 * Stores electronically received purchase bills. Each bill is checked for a duplicate with
 * sameInboundBill, inserted once, listed while pending and closed once with clearInboundBill.
 * rowOf reads columns in the order of kColumns, which both selects share, so the two must change
 * together.
 */
#include "store/inbound_bills_store.hpp"

namespace tavrello::store {
namespace {

constexpr const char* kColumns =
    "bill_id, irn, supplier_gstin, supplier_name, invoice_no, invoice_date, fiscal_year, buyer_gstin, total_paise, "
    "source, status, voucher_id, document, received_at";

InboundBillRow rowOf(Statement& query) {
  InboundBillRow row;
  row.bill_id = query.columnInt64(0);
  row.irn = query.columnText(1);
  row.supplier_gstin = query.columnText(2);
  row.supplier_name = query.columnText(3);
  row.invoice_no = query.columnText(4);
  row.invoice_date = query.columnText(5);
  row.fiscal_year = static_cast<int>(query.columnInt64(6));
  row.buyer_gstin = query.columnText(7);
  row.total_paise = query.columnInt64(8);
  row.source = query.columnText(9);
  row.status = query.columnText(10);
  // voucher_id stays unset when the column is NULL.
  if (!query.columnIsNull(11)) row.voucher_id = query.columnInt64(11);
  row.document_json = query.columnText(12);
  row.received_at = query.columnText(13);
  return row;
}

}  // namespace

std::optional<std::int64_t> sameInboundBill(Database& db, const InboundBillRow& bill) {
  // A blank IRN matches nothing through the first clause, so bills without one are compared only
  // by supplier GSTIN, invoice number and financial year. LIMIT 1 returns the first match found,
  // whatever its status.
  auto& query = db.cached(
      "SELECT bill_id FROM inbound_bills WHERE (?1 <> '' AND irn = ?1) "
      "OR (supplier_gstin = ?2 AND invoice_no = ?3 AND fiscal_year = ?4) LIMIT 1");
  query.bindAll(bill.irn, bill.supplier_gstin, bill.invoice_no, static_cast<std::int64_t>(bill.fiscal_year));
  std::optional<std::int64_t> id;
  if (query.step()) id = query.columnInt64(0);
  query.reset();
  return id;
}

std::int64_t insertInboundBill(Database& db, const InboundBillRow& bill) {
  // status, voucher_id and the clearing fields are not written here, so they take the table's
  // defaults.
  db.cached(
        "INSERT INTO inbound_bills (irn, supplier_gstin, supplier_name, invoice_no, invoice_date, fiscal_year, "
        "buyer_gstin, total_paise, source, document, received_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")
      .bindAll(bill.irn, bill.supplier_gstin, bill.supplier_name, bill.invoice_no, bill.invoice_date,
               static_cast<std::int64_t>(bill.fiscal_year), bill.buyer_gstin, bill.total_paise, bill.source,
               bill.document_json, bill.received_at)
      .run();
  return db.lastInsertRowId();
}

std::vector<InboundBillRow> pendingInboundBills(Database& db) {
  // Orders by invoice_date, then bill_id, so bills of the same date follow their id order.
  auto& query = db.cached(std::string("SELECT ") + kColumns +
                          " FROM inbound_bills WHERE status = 'pending' ORDER BY invoice_date, bill_id");
  std::vector<InboundBillRow> rows;
  while (query.step()) rows.push_back(rowOf(query));
  query.reset();
  return rows;
}

std::optional<InboundBillRow> findInboundBill(Database& db, std::int64_t bill_id) {
  auto& query = db.cached(std::string("SELECT ") + kColumns + " FROM inbound_bills WHERE bill_id = ?1");
  query.bindAll(bill_id);
  std::optional<InboundBillRow> row;
  if (query.step()) row = rowOf(query);
  query.reset();
  return row;
}

bool clearInboundBill(Database& db, std::int64_t bill_id, const std::string& status,
                      std::optional<std::int64_t> voucher_id, const std::string& at, const std::string& by) {
  // The status = 'pending' condition makes closing a one-way step. A second call, or a call for a
  // missing bill, updates nothing, and changes() then reports false.
  auto& update = db.cached(
      "UPDATE inbound_bills SET status = ?2, voucher_id = ?3, cleared_at = ?4, cleared_by = ?5 "
      "WHERE bill_id = ?1 AND status = 'pending'");
  update.bindAll(bill_id, status, voucher_id, at, by);
  update.run();
  return db.changes() > 0;
}

}  // namespace tavrello::store
