#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "app/books_service.hpp"
#include "app/session.hpp"
#include "store/sqlite.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

struct SavedAccountingVoucher {
  std::int64_t voucher_id = 0;
  std::string vch_no;
  std::string vch_type;
  std::string status;  // "normal", "optional" or "post-dated"
};

// Receipts, payments, contra, journals, accounting notes and item-less
// sales and purchase invoices: one amount between a first and a second
// account, booked by the voucher's kind (domain/accounting_entry), with
// GST for sales and purchase and the party's bill-wise references. Every
// save checks the user's rights, the voucher type's rules, the locked
// period and the references, and is stored whole with its edit log row in
// one write transaction, or not at all.
class AccountingVoucherService {
 public:
  AccountingVoucherService(store::CompanyDatabases& databases, BooksService& books)
      : databases_(databases), books_(books) {}

  // The body the entry screen sends (voucher_type, vch_no, voucher_date,
  // hub_id, debit_ledger_id, credit_ledger_id, amount, taxable_amount,
  // narration, bill_references, is_optional, is_post_dated). Throws
  // UserError for every refusal.
  SavedAccountingVoucher create(std::int64_t company_id, const Session& session, const nlohmann::json& body);
  // The same within the caller's write transaction, for a service that
  // books several vouchers together, all or none.
  SavedAccountingVoucher createIn(store::Database& db, const Session& session, const nlohmann::json& body);
  // Alters the voucher named by `reference` ("VCH-{id}", else its number
  // within the body's voucher type): same id, everything else replaced.
  SavedAccountingVoucher alter(std::int64_t company_id, const Session& session, const std::string& reference,
                               const nlohmann::json& body);

  // The open bills of a party ledger, as pendingBillJson answers them.
  nlohmann::json pendingBills(std::int64_t company_id, std::int64_t ledger_id);

 private:
  store::CompanyDatabases& databases_;
  BooksService& books_;
};

// What the shared print call changes for a voucher saved by this entry:
// {invoice: fields to set over the generic print record, items}; absent
// for any other voucher. Receipts, payments, contra and journals print on
// the voucher sheet, which picks its layout by the kind ("Receipt"...) and
// reads the Dr and Cr accounts as `ledger_name` (the cash or bank side: Dr
// on a receipt, Cr on the others) and `party_name`; sales, purchase and
// notes print on the invoice layout with one lump-sum line.
std::optional<nlohmann::json> accountingVoucherPrint(store::Database& db, std::int64_t voucher_id);

}  // namespace tavrello::app
