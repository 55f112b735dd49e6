/*
 * Turns a client's request body into typed values or a 400 ApiError naming the bad field.
 * parseJsonBody builds the tree, and JsonFields then reads from it by reference, so that tree must
 * outlive the JsonFields. Every getter goes through find and require, which treat an explicit null
 * as absent. The optional getters check has first, so a present value of the wrong type still
 * throws. The positiveId helpers return nullopt rather than throwing.
 */
#include "http/json_body.hpp"

#include <charconv>
#include <cmath>

#include "http/envelope.hpp"

namespace tavrello::http {
namespace {

[[noreturn]] void wrongField(std::string_view name, std::string_view expectation) {
  throw ApiError(400, "The field '" + std::string(name) + "' " + std::string(expectation));
}

}  // namespace

nlohmann::json parseJsonBody(std::string_view body) {
  // With exceptions off, malformed or empty input yields a discarded value instead of throwing.
  // That value is checked next.
  auto value = nlohmann::json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) throw ApiError(400, std::string(kInvalidJsonMessage));
  return value;
}

// Only a reference is kept; the object is not copied.
JsonFields::JsonFields(const nlohmann::json& value) : object_(value) {
  if (!value.is_object()) throw ApiError(400, "The request body must be a JSON object.");
}

const nlohmann::json* JsonFields::find(std::string_view name) const {
  const auto found = object_.find(name);
  // {"x": null} behaves like a missing x: has is false and require reports "is required."
  if (found == object_.end() || found->is_null()) return nullptr;
  return &*found;
}

const nlohmann::json& JsonFields::require(std::string_view name) const {
  const auto* value = find(name);
  if (value == nullptr) wrongField(name, "is required.");
  return *value;
}

bool JsonFields::has(std::string_view name) const { return find(name) != nullptr; }

std::string JsonFields::text(std::string_view name) const {
  const auto& value = require(name);
  if (!value.is_string()) wrongField(name, "must be text.");
  return value.get<std::string>();
}

std::optional<std::string> JsonFields::optionalText(std::string_view name) const {
  return has(name) ? std::optional(text(name)) : std::nullopt;
}

std::int64_t JsonFields::wholeNumber(std::string_view name) const {
  const auto& value = require(name);
  if (value.is_number_integer()) {
    // Unsigned values above the int64 range are not whole numbers we keep.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      wrongField(name, "is too large.");
    }
    return value.get<std::int64_t>();
  }
  // 3.0 is a whole number even though JSON wrote a decimal point.
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // The 9e15 bound stays below 2^53, where doubles still hold every integer exactly. So 3.0
    // gives 3, while 3.5 and 1e16 are rejected.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.0e15) {
      return static_cast<std::int64_t>(number);
    }
  }
  // Strings such as "3", booleans and non-whole floats all end here. wrongField never returns, so
  // no return is needed after it.
  wrongField(name, "must be a whole number.");
}

std::optional<std::int64_t> JsonFields::optionalWholeNumber(std::string_view name) const {
  return has(name) ? std::optional(wholeNumber(name)) : std::nullopt;
}

domain::Paise JsonFields::amount(std::string_view name) const {
  const auto& value = require(name);
  std::optional<domain::Paise> paise;
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    // Integers are turned into text so they take the same exact parse as text amounts. For
    // example, 250 becomes "250".
    paise = domain::parseRupeesExact(std::to_string(value.get<std::int64_t>()));
  } else if (value.is_number_unsigned()) {
    paise = domain::parseRupeesExact(std::to_string(value.get<std::uint64_t>()));
  } else if (value.is_number_float()) {
    paise = domain::rupeesFromJsonNumberExact(value.get<double>());
  } else if (value.is_string()) {
    paise = domain::parseRupeesExact(value.get_ref<const std::string&>());
  }
  // Booleans, arrays and objects leave paise empty and are reported here, as are values the
  // parsers refuse.
  if (!paise) wrongField(name, "must be an amount in rupees with at most two decimals.");
  return *paise;
}

std::optional<domain::Paise> JsonFields::optionalAmount(std::string_view name) const {
  return has(name) ? std::optional(amount(name)) : std::nullopt;
}

bool JsonFields::flag(std::string_view name) const {
  const auto& value = require(name);
  if (!value.is_boolean()) wrongField(name, "must be true or false.");
  return value.get<bool>();
}

std::optional<std::int64_t> positiveIdFromText(std::string_view text) {
  std::int64_t id = 0;
  const char* end = text.data() + text.size();
  // Requiring a leading digit rejects "-5", "+5" and " 5", which would otherwise reach from_chars.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [ptr, ec] = std::from_chars(text.data(), end, id);
  // ptr != end rejects trailing text such as "12a". Overflow sets ec, and id <= 0 rejects "0" and
  // "000".
  if (ec != std::errc{} || ptr != end || id <= 0) return std::nullopt;
  return id;
}

std::optional<std::int64_t> positiveIdFromJson(const nlohmann::json& value) {
  // The JSON parser stores non-negative integers as unsigned, so this branch mostly sees negative
  // or zero values, which give nullopt.
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    const auto id = value.get<std::int64_t>();
    return id > 0 ? std::optional(id) : std::nullopt;
  }
  if (value.is_number_unsigned()) {
    const auto id = value.get<std::uint64_t>();
    return id > 0 && id <= static_cast<std::uint64_t>(INT64_MAX) ? std::optional(static_cast<std::int64_t>(id))
                                                                  : std::nullopt;
  }
  if (value.is_string()) return positiveIdFromText(value.get_ref<const std::string&>());
  // Floats such as 5.0, booleans, arrays and objects give nullopt.
  return std::nullopt;
}

}  // namespace tavrello::http
