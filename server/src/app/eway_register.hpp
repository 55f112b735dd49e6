#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "store/eway_store.hpp"

namespace tavrello::app {

// The stored e-way bills beside the outward documents of the GST report, so
// the e-way bill report reads what the portal issued.
//
// A document's e-way bill is the stored one whose number the invoice was
// saved with (`eway_bill_no`); failing that, the one generated for the
// invoice's number in the invoice's financial year (an e-way bill is
// generated just before its invoice is saved, so the screen may not have
// kept the number). Each outward document gets `eway_bill_no`,
// `eway_bill_date`, `eway_valid_upto`, `vehicle_no` and `distance_km`
// (empty texts and 0 when there is none).
void attachEwayBills(const std::vector<store::EwayBillRow>& stored, nlohmann::json& outward_documents);

// The date from which a range's documents may have e-way bills: the
// start of the financial year of `from`.
std::string ewayLookupStart(const std::string& from);

}  // namespace tavrello::app
