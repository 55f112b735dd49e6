#pragma once

// GST returns written out: the documents as the returns screen reads them,
// and the files the GST portal takes (GSTR-1 / IFF, GSTR-3B, GSTR-9).
// Amounts are rupees as JSON numbers made from paise (at most two
// decimals); the portal's files write dates as dd-mm-yyyy and places of
// supply as two-digit codes.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "domain/gst_returns.hpp"

namespace tavrello::domain::gst {

// "2025-08-14" -> "14-08-2025".
std::string portalDate(std::string_view iso_date);
// A rate in hundredths of a percent as the portal writes it: 1800 -> 18,
// 25 -> 0.25.
double portalRate(std::int64_t gst_rate_centi);
// Quantities in the portal's files carry at most two decimals: thousandths
// rounded half away from zero to hundredths.
double portalQuantity(std::int64_t qty_milli);

// One document of the report answer: amounts signed (returns negative).
nlohmann::json outwardDocumentJson(const ReturnDocument& document, std::string_view home_state);
// The same plus is_rcm, purchase_date, supplier_invoice_no and
// supplier_invoice_date (the supplier's own bill, "" when not entered),
// supplier_name.
nlohmann::json inwardDocumentJson(const ReturnDocument& document, std::string_view home_state);
nlohmann::json hsnLineJson(const HsnRow& row);
// GSTR-3B's tax owed and credit per head, the credit used against each
// head's liability in the order of the law, the cash left to pay and the
// credit carried forward (see gst_set_off.hpp).
nlohmann::json gstr3bSetOffJson(const std::vector<ReturnDocument>& documents, std::string_view home_state);

struct FileHeader {
  std::string gstin;
  std::string from_date;  // YYYY-MM-DD
  std::string to_date;
  std::string home_state;
};

// GSTR-1 (or, with `iff`, the invoice furnishing facility: b2b and cdnr
// only). Sections with nothing are left out.
nlohmann::json gstr1File(const std::vector<ReturnDocument>& documents, const FileHeader& header, bool iff);
nlohmann::json gstr3bFile(const std::vector<ReturnDocument>& documents, const FileHeader& header);
nlohmann::json gstr9File(const std::vector<ReturnDocument>& documents, const FileHeader& header);

}  // namespace tavrello::domain::gst
