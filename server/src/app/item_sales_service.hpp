#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "app/invoice_service.hpp"
#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// The item-wise sales register: every goods line of the sales of a range,
// and the correction of one line's date, bill number, quantity, rate or
// discount. A correction is an alteration of the saved invoice through
// InvoiceService::save, exactly as the invoice entry sends it: the whole
// invoice is rebooked (taxes, totals, postings, stock, bill reference, edit
// log) in one transaction, under the same rights and lock date.
class ItemSalesService {
 public:
  ItemSalesService(store::CompanyDatabases& databases, InvoiceService& invoices)
      : databases_(databases), invoices_(invoices) {}

  // One row per goods line: date, bill_no, gst_no, name (party), item,
  // qty, rate, discount (rupees), basic_amount, gst_per, gst, total_amount,
  // and unique_id / line_no naming the line for a correction.
  nlohmann::json lines(std::int64_t company_id, const std::string& from_date, const std::string& to_date) const;

  // Body: unique_id (or original_invoice_number), line_no, and the row's
  // date, bill_no, qty, rate and discount as corrected. UserError for
  // every refusal; nothing is written then.
  SavedInvoice correct(std::int64_t company_id, const Session& session, const nlohmann::json& body);

 private:
  store::CompanyDatabases& databases_;
  InvoiceService& invoices_;
};

}  // namespace tavrello::app
