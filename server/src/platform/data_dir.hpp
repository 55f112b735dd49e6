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

// The data folder a person chose on the login page is remembered in a
// small file in the default data folder, the one place the server can find
// without being told: <default data folder>/data-path.json, holding
// {"data_path": "/absolute/folder"}. It applies at the next start when
// neither --data-dir nor TAVRELLO_DATA_DIR is given.
std::filesystem::path dataPathPointerFile(const std::filesystem::path& default_dir);

// The remembered folder; absent when there is none. Throws
// std::runtime_error when the file exists but cannot be used.
std::optional<std::filesystem::path> readDataPathPointer(const std::filesystem::path& default_dir);

// Remembers `data_path` (creates the default folder when missing). Throws
// std::runtime_error.
void writeDataPathPointer(const std::filesystem::path& default_dir, const std::filesystem::path& data_path);

}  // namespace tavrello::platform
