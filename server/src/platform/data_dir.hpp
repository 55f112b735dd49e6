#pragma once

#include <filesystem>
#include <optional>

#include "platform/environment.hpp"

namespace tavrello::platform {

// $XDG_DATA_HOME/Tavrello when XDG_DATA_HOME is an absolute path (the XDG
// rules say relative values are to be ignored), else
// $HOME/.local/share/Tavrello. Absent when neither variable helps.
std::optional<std::filesystem::path> defaultDataDir(const EnvironmentLookup& env);

// Creates the folder (and its parents) when missing. The last level is made
// private to the user because it holds every company's books. Throws
// std::runtime_error with a message fit for the user on failure.
void ensureDataDir(const std::filesystem::path& dir);

}  // namespace tavrello::platform
