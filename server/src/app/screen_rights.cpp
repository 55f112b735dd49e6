#include "app/screen_rights.hpp"

#include <nlohmann/json.hpp>

namespace tavrello::app {

bool mayOpenScreen(const Session& session, std::string_view screen) {
  if (session.isAdmin()) return true;
  auto permissions = nlohmann::json::parse(session.permissions_json, nullptr, /*allow_exceptions=*/false);
  if (!permissions.is_object()) return false;
  auto screens = permissions.value("screens", nlohmann::json::array());
  // The user master may have stored the list as JSON text.
  if (screens.is_string()) screens = nlohmann::json::parse(screens.get<std::string>(), nullptr, false);
  if (!screens.is_array()) return false;
  for (const auto& name : screens) {
    if (name.is_string() && name.get<std::string>() == screen) return true;
  }
  return false;
}

}  // namespace tavrello::app
