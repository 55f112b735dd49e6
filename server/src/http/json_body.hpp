#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "domain/money.hpp"

namespace tavrello::http {

inline constexpr std::string_view kInvalidJsonMessage = "The request body is not valid JSON.";

// Parses a request body; throws ApiError(400) with kInvalidJsonMessage.
nlohmann::json parseJsonBody(std::string_view body);

// Typed access to the fields of a JSON object from a client. Each getter
// throws ApiError(400) with a message naming the field, so a handler reads
// what it needs in a few lines and the user learns which field is wrong.
class JsonFields {
 public:
  // Throws ApiError(400) when `value` is not a JSON object.
  explicit JsonFields(const nlohmann::json& value);

  bool has(std::string_view name) const;  // present and not null

  std::string text(std::string_view name) const;
  std::optional<std::string> optionalText(std::string_view name) const;

  std::int64_t wholeNumber(std::string_view name) const;
  std::optional<std::int64_t> optionalWholeNumber(std::string_view name) const;

  // A rupee amount as a JSON number or numeric text, at most two decimals.
  domain::Paise amount(std::string_view name) const;
  std::optional<domain::Paise> optionalAmount(std::string_view name) const;

  bool flag(std::string_view name) const;

  const nlohmann::json& object() const { return object_; }

 private:
  const nlohmann::json* find(std::string_view name) const;  // null when absent or null
  const nlohmann::json& require(std::string_view name) const;

  const nlohmann::json& object_;
};

// Company ids arrive as numbers or as digit texts (the page keeps the
// active id in local storage, which stores text). Absent when `value` is
// neither or not positive.
std::optional<std::int64_t> positiveIdFromJson(const nlohmann::json& value);
std::optional<std::int64_t> positiveIdFromText(std::string_view text);

}  // namespace tavrello::http
