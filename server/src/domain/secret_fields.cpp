#include "domain/secret_fields.hpp"

#include <array>

namespace tavrello::domain {

bool isSecretSettingName(std::string_view name) {
  static constexpr std::array<std::string_view, 4> kNamed = {"nicPassword", "smtp_pass", "aiApiKey", "gstinApiKey"};
  // Case matters for "Key": "_key" and "Key" end secret names, while a plain
  // lower-case "key" ending would also catch words such as "hockey".
  static constexpr std::array<std::string_view, 14> kEndings = {
      "pass",   "Pass",   "password", "Password", "apikey", "apiKey", "ApiKey",
      "_key",   "Key",    "secret",   "Secret",   "token",  "Token",  "PASSWORD",
  };
  for (const auto named : kNamed) {
    if (name == named) return true;
  }
  for (const auto ending : kEndings) {
    if (name.ends_with(ending)) return true;
  }
  return false;
}

}  // namespace tavrello::domain
