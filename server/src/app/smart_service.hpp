#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "domain/hsn_table.hpp"

namespace tavrello::app {

// The "smart" helpers of the masters, worked out from rules and built-in
// tables without any outside service: the group a new ledger belongs
// under, the HSN code and GST rate of an item, and what a GSTIN itself
// tells (state, PAN, validity). Every answer says that it comes from these
// rules.
class SmartService {
 public:
  SmartService();  // loads the built-in HSN table

  // {group, source}; UserError Invalid for an empty name.
  nlohmann::json guessGroup(const std::string& ledger_name) const;
  // {hsn_code, gst_rate, description, source}; UserError NotFound when the
  // table has nothing for the name.
  nlohmann::json findHsn(const std::string& item_name) const;
  // {gstin, state, state_code, pan, legal_name, address, source}; UserError
  // Invalid (with the reason) for a GSTIN that is not valid.
  nlohmann::json gstinDetails(const std::string& gstin) const;

  std::size_t hsnEntries() const { return hsn_table_.size(); }

 private:
  std::vector<domain::HsnEntry> hsn_table_;
};

}  // namespace tavrello::app
