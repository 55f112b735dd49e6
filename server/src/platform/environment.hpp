#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavrello::platform {

// Reads one environment variable. Passed around instead of calling getenv
// directly so option parsing can be tested with made-up environments.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The real process environment; empty values count as absent.
EnvironmentLookup processEnvironment();

}  // namespace tavrello::platform
