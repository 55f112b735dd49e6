#pragma once

// Purchase bills received electronically (table inbound_bills).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/sqlite.hpp"

namespace tavrello::store {

struct InboundBillRow {
  std::int64_t bill_id = 0;
  std::string irn;
  std::string supplier_gstin;
  std::string supplier_name;
  std::string invoice_no;
  std::string invoice_date;
  int fiscal_year = 0;
  std::string buyer_gstin;
  std::int64_t total_paise = 0;
  std::string source;
  std::string status;  // pending, posted, rejected
  std::optional<std::int64_t> voucher_id;
  std::string document_json;
  std::string received_at;
};

// The bill already kept under the same IRN (when it has one) or the same
// supplier invoice number in the same financial year, whatever its status.
std::optional<std::int64_t> sameInboundBill(Database& db, const InboundBillRow& bill);

std::int64_t insertInboundBill(Database& db, const InboundBillRow& bill);

// Pending bills, oldest invoice first.
std::vector<InboundBillRow> pendingInboundBills(Database& db);

std::optional<InboundBillRow> findInboundBill(Database& db, std::int64_t bill_id);

// Closes a pending bill: posted (with its voucher) or rejected. False when
// the bill was not pending.
bool clearInboundBill(Database& db, std::int64_t bill_id, const std::string& status,
                      std::optional<std::int64_t> voucher_id, const std::string& at, const std::string& by);

}  // namespace tavrello::store
