/*
 * Puts stored e-way bills beside the outward documents of the GST report. attachEwayBills indexes
 * the stored rows by bill number; for each Sales document, matchOf tries the number saved on the
 * document, then the document number within the same financial year. Every document, sale or not,
 * gets the date, validity, vehicle and distance fields, filled from the match or empty.
 */
#include "app/eway_register.hpp"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "domain/calendar.hpp"

namespace tavrello::app {
namespace {

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

int fiscalYearOf(const std::string& date) {
  const auto day = domain::parseIsoDate(date);
  return day ? domain::financialYearStart(*day) : 0;
}

const store::EwayBillRow* matchOf(const nlohmann::json& document,
                                  const std::unordered_map<std::string, const store::EwayBillRow*>& by_number,
                                  const std::vector<store::EwayBillRow>& stored) {
  const auto saved_no = document.value("eway_bill_no", std::string());
  if (const auto found = by_number.find(saved_no); !saved_no.empty() && found != by_number.end()) return found->second;
  // An empty saved number or "-" falls through to the search by voucher number and year.
  if (!saved_no.empty() && saved_no != "-") return nullptr;  // a number typed by hand, not one issued here
  const auto vch_no = upper(document.value("vch_no", std::string()));
  // A date that cannot be parsed gives year 0.
  const auto year = fiscalYearOf(document.value("vch_date", std::string()));
  const store::EwayBillRow* latest = nullptr;
  for (const auto& row : stored) {
    // No break: when several rows match, the last in `stored` wins.
    if (upper(row.doc_no) == vch_no && fiscalYearOf(row.doc_date) == year) latest = &row;
  }
  return latest;
}

}  // namespace

void attachEwayBills(const std::vector<store::EwayBillRow>& stored, nlohmann::json& outward_documents) {
  std::unordered_map<std::string, const store::EwayBillRow*> by_number;
  // Where two rows share a bill number, the later row is kept in the index.
  for (const auto& row : stored) by_number[row.ewb_no] = &row;
  for (auto& document : outward_documents) {
    const bool sale = document.value("base_type", std::string()) == "Sales";
    const auto* match = sale ? matchOf(document, by_number, stored) : nullptr;
    // Without a match the saved eway_bill_no is left as it was, while the other fields are reset.
    if (match) document["eway_bill_no"] = match->ewb_no;
    document["eway_bill_date"] = match ? match->ewb_date : "";
    document["eway_valid_upto"] = match ? match->valid_upto : "";
    document["vehicle_no"] = match ? match->vehicle_no : "";
    document["distance_km"] = match ? match->distance_km : 0;
  }
}

std::string ewayLookupStart(const std::string& from) {
  const auto day = domain::parseIsoDate(from);
  if (!day) return from;
  // A date that cannot be parsed is returned unchanged; otherwise the result is the first of April
  // of the year financialYearStart gives.
  return domain::formatIsoDate({domain::financialYearStart(*day), 4, 1});
}

}  // namespace tavrello::app
