/*
 * Readers for the fields of a JSON record a screen sends. Each turns numbers, numeric text, blanks
 * and null into one kind of value, and refuses anything else through refuseInput with the caller's
 * caption. fieldOf treats an absent field and JSON null alike, which gives every reader a single
 * empty case. idOf and flagSet return a value instead of refusing, and flagField and flagSet share
 * flagValue.
 */
#include "app/record_fields.hpp"

#include <cctype>
#include <cmath>

#include "app/user_error.hpp"
#include "domain/decimal_figure.hpp"
#include "domain/echo_text.hpp"
#include "domain/gstin.hpp"

namespace tavrello::app {
namespace {

const nlohmann::json* fieldOf(const nlohmann::json& record, std::string_view name) {
  const auto found = record.find(std::string(name));
  if (found == record.end() || found->is_null()) return nullptr;
  return &*found;
}

// Counts characters as the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is two
// bytes and counts once.
std::size_t utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

}  // namespace

// Only space, tab, carriage return and newline are trimmed.
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

std::string textField(const nlohmann::json& record, std::string_view name) {
  const auto* value = fieldOf(record, name);
  if (!value) return "";
  if (value->is_string()) return value->get<std::string>();
  // A number or flag is written out as its JSON text: 12 gives "12" and true gives "true"; an
  // array or object is refused.
  if (value->is_number() || value->is_boolean()) return value->dump();
  refuseInput(std::string("The field ") + std::string(name) + " must be text.");
}

std::optional<std::int64_t> figureField(const nlohmann::json& record, std::string_view name,
                                        std::string_view caption) {
  const auto* value = fieldOf(record, name);
  if (!value) return std::nullopt;
  std::optional<std::int64_t> micro;
  // A JSON number and numeric text go through separate converters; a flag, list or object leaves
  // micro empty and is refused below, as is text that neither converter accepts.
  if (value->is_number()) {
    micro = domain::numberToMicro(value->get<double>());
  } else if (value->is_string()) {
    const auto text = trimmed(value->get<std::string>());
    if (text.empty()) return std::nullopt;
    micro = domain::decimalTextToMicro(text);
  }
  if (!micro) refuseInput(std::string(caption) + " must be a number.");
  return micro;
}

std::optional<std::int64_t> idField(const nlohmann::json& record, std::string_view name, std::string_view caption) {
  const auto* value = fieldOf(record, name);
  if (!value) return std::nullopt;
  if (value->is_number_integer()) return value->get<std::int64_t>();
  if (value->is_string()) {
    const auto text = trimmed(value->get<std::string>());
    if (text.empty()) return std::nullopt;
    // At most 18 digits always fits a signed 64-bit value; a sign or any other character falls
    // through to the refusal.
    if (text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos) return std::stoll(text);
  }
  if (value->is_number_float()) {
    const double number = value->get<double>();
    // A float is accepted only when whole and below 1e15 in size: 12.0 gives 12 and 12.5 is
    // refused.
    if (number == static_cast<double>(static_cast<std::int64_t>(number)) && number > -1e15 && number < 1e15) {
      return static_cast<std::int64_t>(number);
    }
  }
  refuseInput(std::string(caption) + " must be a record's number.");
}

domain::Paise rupeesField(const nlohmann::json& record, std::string_view name, std::string_view caption) {
  const auto* value = fieldOf(record, name);
  // The amount starts at 0 so that absent, null and blank text give 0; any other kind of value
  // resets it and is refused.
  std::optional<domain::Paise> amount = domain::Paise{0};
  if (value && value->is_number()) {
    amount = domain::rupeesFromJsonNumberRoundingHalfAwayFromZero(value->get<double>());
  } else if (value && value->is_string()) {
    const auto text = trimmed(value->get<std::string>());
    if (!text.empty()) amount = domain::parseRupeesRoundingHalfAwayFromZero(text);
  } else if (value) {
    amount.reset();
  }
  if (!amount) refuseInput(std::string(caption) + " must be an amount in rupees, like 1250.50.");
  return *amount;
}

double numberField(const nlohmann::json& record, std::string_view name, std::string_view caption) {
  const auto* value = fieldOf(record, name);
  if (!value) return 0;
  if (value->is_number()) return value->get<double>();
  if (value->is_string()) {
    const auto text = trimmed(value->get<std::string>());
    if (text.empty()) return 0;
    // The same decimal form as amounts, but without the two-decimal limit.
    if (const auto parsed = domain::parseRupeesRoundingHalfAwayFromZero(text);
        parsed && text.find_first_not_of("+-0123456789.") == std::string::npos) {
      return std::stod(text);
    }
  }
  refuseInput(std::string(caption) + " must be a number.");
}

void checkMaxLength(const nlohmann::json& record, std::string_view name, std::size_t max_chars,
                    std::string_view caption) {
  if (utf8Length(textField(record, name)) > max_chars) {
    refuseInput(std::string(caption) + " can have at most " + std::to_string(max_chars) + " characters.");
  }
}

void checkCodeShape(const nlohmann::json& record, std::string_view name, std::size_t chars, std::string_view caption) {
  const auto text = trimmed(textField(record, name));
  if (text.empty()) return;
  bool alphanumeric = true;
  for (unsigned char c : text) alphanumeric = alphanumeric && std::isalnum(c);
  if (text.size() != chars || !alphanumeric) {
    refuseInput(std::string(caption) + " must be " + std::to_string(chars) + " letters and digits.");
  }
}

nlohmann::json listField(const nlohmann::json& record, std::string_view name, std::string_view caption) {
  const auto* value = fieldOf(record, name);
  if (!value) return nlohmann::json::array();
  if (value->is_array()) return *value;
  if (value->is_string()) {
    if (trimmed(value->get<std::string>()).empty()) return nlohmann::json::array();
    // Text is parsed with exceptions off; text that is not JSON, or is JSON of another kind, is
    // refused below.
    auto parsed = nlohmann::json::parse(value->get<std::string>(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_array()) return parsed;
  }
  refuseInput(std::string(caption) + " must be a list.");
}

nlohmann::json withoutFields(const nlohmann::json& record, std::initializer_list<std::string_view> names) {
  nlohmann::json kept = record;
  // company_id is dropped whatever names lists.
  kept.erase("company_id");
  for (auto name : names) kept.erase(std::string(name));
  return kept;
}

void requireObject(const nlohmann::json& record) {
  if (!record.is_object()) refuseInput("The record must be a JSON object.");
}

void checkGstinField(const nlohmann::json& record, std::string_view name, std::string_view caption) {
  const auto text = textField(record, name);
  const auto problem = domain::checkRegisteredGstin(text);
  if (problem == domain::GstinProblem::None) return;
  refuseInput(std::string(caption) + " '" + domain::echoed(trimmed(text), 20) + "' is not a valid GSTIN: " +
              domain::gstinProblemMessage(problem));
}

// Like idField but never refuses: a fractional or too large float, text that is empty, longer than
// 18 characters or not all digits, and any other kind all give nullopt.
std::optional<std::int64_t> idOf(const nlohmann::json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (number == std::floor(number) && std::fabs(number) < 1e15) return static_cast<std::int64_t>(number);
    return std::nullopt;
  }
  if (value.is_string()) {
    const auto text = trimmed(value.get<std::string>());
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return std::stoll(text);
  }
  return std::nullopt;
}

namespace {

// The flag's value, absent when the field holds something else.
std::optional<bool> flagValue(const nlohmann::json& record, std::string_view name) {
  // A record that is not an object, an absent field and null all read as false.
  if (!record.is_object()) return false;
  const auto found = record.find(std::string(name));
  if (found == record.end() || found->is_null()) return false;
  if (found->is_boolean()) return found->get<bool>();
  if (found->is_number()) return found->get<double>() != 0;
  // After trimming, true/1/Yes/yes and false/0/No/no are read, with blank as false; any other
  // text, and a list or object, gives nullopt.
  if (found->is_string()) {
    const auto text = trimmed(found->get<std::string>());
    if (text == "true" || text == "1" || text == "Yes" || text == "yes") return true;
    if (text.empty() || text == "false" || text == "0" || text == "No" || text == "no") return false;
  }
  return std::nullopt;
}

}  // namespace

bool flagField(const nlohmann::json& record, std::string_view name) {
  if (const auto value = flagValue(record, name)) return *value;
  refuseInput("The field " + std::string(name) + " must be true or false.");
}

bool flagSet(const nlohmann::json& record, std::string_view name) { return flagValue(record, name).value_or(false); }

}  // namespace tavrello::app
