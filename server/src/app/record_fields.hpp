#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "domain/money.hpp"

namespace tavrello::app {

// Reading the fields of a master record sent by a screen. The screens send
// numbers sometimes as numbers and sometimes as typed text, and leave empty
// fields as "" or null; these readers accept all of those and refuse
// (UserError Invalid, naming the field by its caption) what is not a value
// of the field's kind.

std::string trimmed(std::string_view text);

// Text of a field: a string as is, a number written out, absent/null "".
std::string textField(const nlohmann::json& record, std::string_view name);

// A rupee amount; absent, null or blank is 0. Rounded to the paisa.
domain::Paise rupeesField(const nlohmann::json& record, std::string_view name, std::string_view caption);

// A plain number (a rate, a limit); absent, null or blank is 0.
double numberField(const nlohmann::json& record, std::string_view name, std::string_view caption);

// A figure of an entry screen (quantity, rate) in millionths, read from its
// decimal text exactly as the screen reads it (domain/decimal_figure): a
// JSON number or numeric text. Absent, null or blank: nullopt. Anything
// else is refused naming `caption`.
std::optional<std::int64_t> figureField(const nlohmann::json& record, std::string_view name, std::string_view caption);

// An id sent as a whole number (also 12.0) or as digits; anything else: nullopt.
std::optional<std::int64_t> idOf(const nlohmann::json& value);

// A record's id (a whole number, as a number or digits); absent, null or
// blank: nullopt. Anything else is refused naming `caption`.
std::optional<std::int64_t> idField(const nlohmann::json& record, std::string_view name, std::string_view caption);

// Refuses a text field longer than `max_chars` characters (UTF-8 aware).
void checkMaxLength(const nlohmann::json& record, std::string_view name, std::size_t max_chars,
                    std::string_view caption);

// Refuses a non-empty field that is not exactly `chars` letters and digits
// (the fixed-size codes: PAN 10, IFSC 11, GSTIN 15).
void checkCodeShape(const nlohmann::json& record, std::string_view name, std::size_t chars, std::string_view caption);

// Refuses a non-empty GSTIN / UIN field that fails the checks of a
// registered number (length, characters, state code, check character),
// saying what is wrong.
void checkGstinField(const nlohmann::json& record, std::string_view name, std::string_view caption);

// A list field that a screen may send as JSON text of a list; null/absent/""
// give an empty list. Refuses anything else.
nlohmann::json listField(const nlohmann::json& record, std::string_view name, std::string_view caption);

// A flag as the screens send it: true/false, 1/0 or "Yes"/"No" text.
// Absent or null is false; anything else is refused naming the field.
bool flagField(const nlohmann::json& record, std::string_view name);
// The same for a stored record, where an unreadable value counts as off.
bool flagSet(const nlohmann::json& record, std::string_view name);
// The record without `names` (and without company_id), for keeping as extra.
nlohmann::json withoutFields(const nlohmann::json& record, std::initializer_list<std::string_view> names);

// The record must be a JSON object (refused otherwise).
void requireObject(const nlohmann::json& record);

}  // namespace tavrello::app
