#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrello::domain {

// Where a supply happens, as GST decides local (CGST + SGST) or interstate
// (IGST) supply. Entry, print and the GST returns all decide with these
// functions, so the three never disagree about one voucher.

// The two-digit GST state code of a state name, compared lower-cased and
// trimmed ("Gujarat" -> "24"). The names are those people type in the
// profile and ledger forms; Andhra Pradesh is "28", as the invoice print
// shows it. Absent for an empty or unknown name.
std::optional<std::string> stateCodeOfName(std::string_view state_name);

// The state code of a registered or unregistered party or company: the
// first two digits of its GSTIN when they are a known state code, else its
// state name through the table above. Absent when neither says.
std::optional<std::string> stateCodeOf(std::string_view gstin, std::string_view state_name);

// Madhya Pradesh: the home state when the company profile names none.
inline constexpr std::string_view kFallbackHomeStateCode = "23";

// The company's own state code: from its GSTIN, else its profile state,
// else Madhya Pradesh.
std::string homeStateCode(std::string_view company_gstin, std::string_view company_state);

// A supply is local when the place of supply is the home state, or unknown
// (a party without GSTIN or state buys at the counter, in the home state).
bool isLocalSupply(std::string_view home_state_code, const std::optional<std::string>& place_of_supply_code);

// Place of supply "Other Countries": where goods and services leaving India
// are supplied, whatever state the invoice is booked in.
inline constexpr std::string_view kExportPlaceOfSupply = "96";

// A party abroad: its ledger names a country other than India (compared
// lower-cased and trimmed). An empty country is India.
bool isExportCountry(std::string_view country);

// A unit or developer in a special economic zone: registration type
// "Regular - SEZ" (compared lower-cased and trimmed).
bool isSezRegistration(std::string_view registration_type);

// The party of a supply as its ledger describes it.
struct SupplyParty {
  std::string_view gstin;
  std::string_view state;
  std::string_view country;
  std::string_view registration_type;
};

struct SupplyPlace {
  std::string place_of_supply;  // two-digit code
  bool local = true;            // CGST + SGST; else IGST
};

// Where a supply to or from `party` takes place and whether it is local.
// The law makes two supplies interstate whatever the states: an export
// (place "96") and a supply to an SEZ unit, which keeps its own state as
// the place. Any other supply is local when the party's state code is the
// home state or unknown, as isLocalSupply says; an unknown place is the
// home state.
SupplyPlace supplyPlaceOf(const SupplyParty& party, std::string_view home_state_code);

}  // namespace tavrello::domain
