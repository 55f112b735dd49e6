#pragma once

// What GST asks of masters and outward documents before they are saved, so
// that the invoices are lawful and the return files the portal takes can be
// built from them: HSN/SAC codes on taxable items and service ledgers, tax
// invoice numbers and the numbering rules that make them, and rates that
// exist on the document's date. The code and number rules apply when GST
// applies to the company: it is registered (its profile carries a GSTIN).
// Every check refuses with a message for the screen (UserError).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "store/company_database.hpp"

namespace tavrello::app {

bool companyRegisteredForGst(store::Database& db);

// The fewest digits of an HSN/SAC code the company's invoices need. The
// company profile does not hold the turnover that would raise it to 6.
int hsnMinDigitsOf(store::Database& db);

// An item record as the item master sends it.
void checkItemGst(store::Database& db, const std::string& item_name, const nlohmann::json& record);
// A ledger record as the ledger master sends it: a ledger that carries a
// GST rate is a service or charge billed on invoice lines.
void checkLedgerGst(store::Database& db, const std::string& ledger_name, const nlohmann::json& record);

// Sales, credit notes and rejections in: the documents the company issues
// to its buyers, which the returns report.
bool isOutwardKind(const std::string& parent_type);

// An outward document's number: the form of a tax invoice number, and
// unique among the company's documents of its kind in the financial year of
// `date` (YYYY-MM-DD).
void checkOutwardNumber(store::Database& db, const std::string& parent_type, const std::string& vch_no,
                        const std::string& date, std::int64_t own_voucher_id);

// The numbering rules of a voucher type of an outward kind (numbered
// automatically) must write numbers of that form.
void checkOutwardNumbering(store::Database& db, const std::string& type_name, const std::string& parent_type,
                           const nlohmann::json& type_record);

// A line's GST rate (hundredths of a percent) on a document dated `date`.
void checkRateOnDate(std::int64_t rate_centi, const std::string& date, const std::string& line_label);

}  // namespace tavrello::app
