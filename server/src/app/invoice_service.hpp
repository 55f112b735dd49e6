#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "app/books_service.hpp"
#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// What a saved invoice answers: the number it was saved under and its
// unique reference ("VCH-{id}").
struct SavedInvoice {
  std::string vch_no;
  std::string unique_id;
  std::int64_t voucher_id = 0;
  bool altered = false;
  std::string credit_warning;  // a sale that took the party past its credit limit
};

// Trading documents with goods and ledger lines: sales and purchase
// invoices, credit and debit notes, rejections in and out (and the user's
// voucher types under them). The whole body is checked before anything is
// written; the server recomputes every line's taxable value and GST in
// paise and books the document as one transaction (see docs/ARCHITECTURE.md,
// "Trading documents").
class InvoiceService {
 public:
  InvoiceService(store::CompanyDatabases& databases, BooksService& books) : databases_(databases), books_(books) {}

  // Saves the body of POST /api/vouchers/sales: a new document, or with
  // `edit_vch_no` the alteration of a saved one. UserError for every
  // refusal; nothing is written then.
  SavedInvoice save(std::int64_t company_id, const Session& session, const nlohmann::json& body);
  // The same within the caller's write transaction, for a service that
  // writes more beside the invoice (a new supplier) all or nothing.
  SavedInvoice saveIn(store::Database& db, std::int64_t company_id, const Session& session,
                      const nlohmann::json& body);

  // The rate a new line of `item_id` starts from for a party:
  // {rate, discount, source} with source "price_list", "last_rate" or
  // "item".
  nlohmann::json itemRate(std::int64_t company_id, const nlohmann::json& body) const;

 private:
  store::CompanyDatabases& databases_;
  BooksService& books_;
};

}  // namespace tavrello::app
