#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrello::domain {

// A GSTIN is 15 characters: state code (2 digits), the holder's PAN (10),
// entity number (1), 'Z' by default (1) and a check character computed
// over the first 14 with the base-36 Luhn mod N scheme.

// The check character for the first 14 characters (upper case, 0-9 A-Z);
// absent when one of them is outside that alphabet.
std::optional<char> gstinCheckCharacter(std::string_view first14);

enum class GstinProblem { None, WrongLength, BadCharacters, UnknownState, BadPan, WrongCheckCharacter };

// The first problem found in `gstin` (already upper-cased and trimmed).
GstinProblem checkGstin(std::string_view gstin);
// A sentence for the user about the problem.
std::string gstinProblemMessage(GstinProblem problem);

// The checks a GSTIN or UIN kept on a master (a party, the company) must
// pass: 15 characters of 0-9 A-Z (compared in upper case, blanks around
// ignored), a known state code and the right check character. Characters 3
// to 12 are not held to the PAN pattern here: a UIN (embassies, UN bodies),
// a tax deductor's number and a non-resident's number carry other
// identifiers there, under the same check character. Empty text passes (an
// unregistered party).
GstinProblem checkRegisteredGstin(std::string_view gstin);

// The state or union territory of a GST state code ("23" -> "Madhya Pradesh");
// absent for an unknown code.
std::optional<std::string_view> gstStateName(std::string_view code);

}  // namespace tavrello::domain
