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

}  // namespace tavrello::domain
