#include "domain/gst_state.hpp"

#include <array>
#include <cctype>
#include <utility>

#include "domain/gstin.hpp"

namespace tavrello::domain {
namespace {

// Names as they are written in forms, lower case. Besides the table of the
// invoice print, the merged union territory and the names the GSTIN table
// uses are accepted, so a state copied from a GSTIN lookup is understood.
constexpr std::array<std::pair<std::string_view, std::string_view>, 40> kStateCodes = {{
    {"jammu and kashmir", "01"},
    {"himachal pradesh", "02"},
    {"punjab", "03"},
    {"chandigarh", "04"},
    {"uttarakhand", "05"},
    {"haryana", "06"},
    {"delhi", "07"},
    {"rajasthan", "08"},
    {"uttar pradesh", "09"},
    {"bihar", "10"},
    {"sikkim", "11"},
    {"arunachal pradesh", "12"},
    {"nagaland", "13"},
    {"manipur", "14"},
    {"mizoram", "15"},
    {"tripura", "16"},
    {"meghalaya", "17"},
    {"assam", "18"},
    {"west bengal", "19"},
    {"jharkhand", "20"},
    {"odisha", "21"},
    {"chhattisgarh", "22"},
    {"madhya pradesh", "23"},
    {"gujarat", "24"},
    {"daman and diu", "25"},
    {"dadra and nagar haveli", "26"},
    {"dadra and nagar haveli and daman and diu", "26"},
    {"maharashtra", "27"},
    {"andhra pradesh", "28"},
    {"andhra pradesh (old)", "28"},
    {"karnataka", "29"},
    {"goa", "30"},
    {"lakshadweep", "31"},
    {"kerala", "32"},
    {"tamil nadu", "33"},
    {"puducherry", "34"},
    {"andaman and nicobar islands", "35"},
    {"telangana", "36"},
    {"ladakh", "38"},
    {"orissa", "21"},
}};

std::string lowerTrimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  std::string out(text.substr(first, last - first + 1));
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<std::string> stateCodeOfName(std::string_view state_name) {
  const auto key = lowerTrimmed(state_name);
  if (key.empty()) return std::nullopt;
  for (const auto& [name, code] : kStateCodes) {
    if (name == key) return std::string(code);
  }
  return std::nullopt;
}

std::optional<std::string> stateCodeOf(std::string_view gstin, std::string_view state_name) {
  const auto trimmed_gstin = lowerTrimmed(gstin);
  if (trimmed_gstin.size() >= 2) {
    const auto code = trimmed_gstin.substr(0, 2);
    if (gstStateName(code)) return code;
  }
  return stateCodeOfName(state_name);
}

std::string homeStateCode(std::string_view company_gstin, std::string_view company_state) {
  return stateCodeOf(company_gstin, company_state).value_or(std::string(kFallbackHomeStateCode));
}

bool isLocalSupply(std::string_view home_state_code, const std::optional<std::string>& place_of_supply_code) {
  return !place_of_supply_code || *place_of_supply_code == home_state_code;
}

bool isExportCountry(std::string_view country) {
  const auto folded = lowerTrimmed(country);
  return !folded.empty() && folded != "india";
}

bool isSezRegistration(std::string_view registration_type) {
  return lowerTrimmed(registration_type) == "regular - sez";
}

SupplyPlace supplyPlaceOf(const SupplyParty& party, std::string_view home_state_code) {
  // An SEZ unit is in India even when its ledger also names a country; the
  // GST returns read it the same way, so the books and the returns agree.
  const bool sez = isSezRegistration(party.registration_type);
  if (!sez && isExportCountry(party.country)) return {std::string(kExportPlaceOfSupply), false};
  const auto code = stateCodeOf(party.gstin, party.state);
  return {code.value_or(std::string(home_state_code)), !sez && isLocalSupply(home_state_code, code)};
}

}  // namespace tavrello::domain
