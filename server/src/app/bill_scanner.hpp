#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>

#include "app/invoice_service.hpp"
#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Purchase bills read from a photo or PDF, offline: the text comes from
// the PDF's text layer or from character recognition, and rules find the
// supplier's GSTIN, the number, date, taxable value, taxes, total and item
// lines, each marked found, guessed or missing, with every figure checked
// against the others (domain/bill_reading). A bill the user has reviewed
// is saved as a purchase invoice through the invoice path, which
// recomputes its taxes; the supplier is found by GSTIN or created.
class BillScanner {
 public:
  BillScanner(store::CompanyDatabases& databases, InvoiceService& invoices)
      : databases_(databases), invoices_(invoices) {}

  // `parsedData` of the scan answer (see docs/API.md).
  nlohmann::json scan(std::int64_t company_id, const std::filesystem::path& upload) const;

  // Saves the reviewed bill: {voucher_id, vch_no, unique_id, supplier_ledger_id,
  // supplier_name, supplier_created, taxable_amount, cgst_amount,
  // sgst_amount, igst_amount, total_amount}. UserError for every refusal;
  // nothing is written then.
  nlohmann::json saveReviewed(std::int64_t company_id, const Session& session, const nlohmann::json& body);

 private:
  store::CompanyDatabases& databases_;
  InvoiceService& invoices_;
};

}  // namespace tavrello::app
