/*
 * Validates GSTINs and maps two-digit state codes to names. codePoint gives each character its
 * place in a 36-character alphabet, which the check character and both validators rely on.
 * gstStateName searches a fixed table, and the validators use it to reject an unknown state
 * prefix. checkGstin takes the text exactly as given, while checkRegisteredGstin first trims and
 * upper-cases it and treats blank text as no GSTIN at all.
 */
#include "domain/gstin.hpp"

#include <array>
#include <string>
#include <utility>

namespace tavrello::domain {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Gives -1 for any character outside the alphabet, lower-case letters included, so callers test
// for a negative value.
int codePoint(char c) {
  const auto at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The codes of the GST state table (CBIC), including the later union
// territory codes (Ladakh 38, Dadra & Nagar Haveli and Daman & Diu 26) and
// 97 "Other Territory" and 99 "Centre Jurisdiction".
constexpr std::array<std::pair<std::string_view, std::string_view>, 40> kStates = {{
    {"01", "Jammu and Kashmir"},   {"02", "Himachal Pradesh"},
    {"03", "Punjab"},              {"04", "Chandigarh"},
    {"05", "Uttarakhand"},         {"06", "Haryana"},
    {"07", "Delhi"},               {"08", "Rajasthan"},
    {"09", "Uttar Pradesh"},       {"10", "Bihar"},
    {"11", "Sikkim"},              {"12", "Arunachal Pradesh"},
    {"13", "Nagaland"},            {"14", "Manipur"},
    {"15", "Mizoram"},             {"16", "Tripura"},
    {"17", "Meghalaya"},           {"18", "Assam"},
    {"19", "West Bengal"},         {"20", "Jharkhand"},
    {"21", "Odisha"},              {"22", "Chhattisgarh"},
    {"23", "Madhya Pradesh"},      {"24", "Gujarat"},
    {"25", "Daman and Diu"},       {"26", "Dadra and Nagar Haveli and Daman and Diu"},
    {"27", "Maharashtra"},         {"28", "Andhra Pradesh (Old)"},
    {"29", "Karnataka"},           {"30", "Goa"},
    {"31", "Lakshadweep"},         {"32", "Kerala"},
    {"33", "Tamil Nadu"},          {"34", "Puducherry"},
    {"35", "Andaman and Nicobar Islands"}, {"36", "Telangana"},
    {"37", "Andhra Pradesh"},      {"38", "Ladakh"},
    {"97", "Other Territory"},     {"99", "Centre Jurisdiction"},
}};

bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<char> gstinCheckCharacter(std::string_view first14) {
  if (first14.size() != 14) return std::nullopt;
  int sum = 0;
  for (std::size_t i = 0; i < first14.size(); ++i) {
    const int value = codePoint(first14[i]);
    if (value < 0) return std::nullopt;
    // Luhn mod 36: every second character (from the left, the 2nd, 4th...)
    // is doubled; a product is reduced to the sum of its base-36 digits.
    const int product = value * (i % 2 == 0 ? 1 : 2);
    // Reduces a doubled value to the sum of its base-36 digits: 'Z' (35) in an odd place doubles
    // to 70, which is 1 x 36 + 34, so it adds 35.
    sum += product / 36 + product % 36;
  }
  // Picks the character that brings the sum to a multiple of 36. A sum of 72 gives (36 - 0) % 36 =
  // 0, so '0'. The outer % 36 stops an index of 36.
  return kAlphabet[(36 - sum % 36) % 36];
}

// Does no trimming or case folding, so a lower-case GSTIN fails with BadCharacters.
GstinProblem checkGstin(std::string_view gstin) {
  if (gstin.size() != 15) return GstinProblem::WrongLength;
  for (char c : gstin) {
    if (codePoint(c) < 0) return GstinProblem::BadCharacters;
  }
  if (!gstStateName(gstin.substr(0, 2))) return GstinProblem::UnknownState;
  const auto pan = gstin.substr(2, 10);
  for (std::size_t i = 0; i < pan.size(); ++i) {
    // Checks the ten characters after the state code against the PAN shape: five letters, four
    // digits, then a letter.
    const bool letter_place = i < 5 || i == 9;
    if (letter_place ? !isLetter(pan[i]) : !isDigit(pan[i])) return GstinProblem::BadPan;
  }
  // A nullopt here never equals a char, but the earlier checks already rule out that case.
  if (gstinCheckCharacter(gstin.substr(0, 14)) != gstin[14]) return GstinProblem::WrongCheckCharacter;
  return GstinProblem::None;
}

GstinProblem checkRegisteredGstin(std::string_view gstin) {
  const auto first = gstin.find_first_not_of(" \t\r\n");
  // Blank text returns None, so a party without a GSTIN passes.
  if (first == std::string_view::npos) return GstinProblem::None;
  const auto last = gstin.find_last_not_of(" \t\r\n");
  std::string upper(gstin.substr(first, last - first + 1));
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (upper.size() != 15) return GstinProblem::WrongLength;
  for (char c : upper) {
    if (codePoint(c) < 0) return GstinProblem::BadCharacters;
  }
  // Runs the same checks as checkGstin on the folded text, except the PAN shape.
  if (!gstStateName(std::string_view(upper).substr(0, 2))) return GstinProblem::UnknownState;
  if (gstinCheckCharacter(std::string_view(upper).substr(0, 14)) != upper[14]) {
    return GstinProblem::WrongCheckCharacter;
  }
  return GstinProblem::None;
}

std::string gstinProblemMessage(GstinProblem problem) {
  switch (problem) {
    case GstinProblem::None:
      return "";
    case GstinProblem::WrongLength:
      return "A GSTIN has exactly 15 characters.";
    case GstinProblem::BadCharacters:
      return "A GSTIN has only the letters A-Z and the digits 0-9.";
    case GstinProblem::UnknownState:
      return "The GSTIN does not start with a known state code.";
    case GstinProblem::BadPan:
      return "Characters 3 to 12 of the GSTIN are not a PAN.";
    case GstinProblem::WrongCheckCharacter:
      return "The GSTIN's last character does not match: please check it for a typing mistake.";
  }
  // Reached only by a value outside the named enumerators.
  return "";
}

std::optional<std::string_view> gstStateName(std::string_view code) {
  for (const auto& [state_code, name] : kStates) {
    if (state_code == code) return name;
  }
  return std::nullopt;
}

}  // namespace tavrello::domain
