/*
 * Gives the real environment as a lookup; each call reads getenv afresh, and unset and empty
 * variables both come back absent.
 */
#include "platform/environment.hpp"

#include <cstdlib>

namespace tavrello::platform {

EnvironmentLookup processEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
  };
}

}  // namespace tavrello::platform
