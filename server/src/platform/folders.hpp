#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavrello::platform {

// The names of the folders inside `dir` (symbolic links to folders count),
// hidden ones (".name") left out, sorted. Absent when `dir` cannot be read.
std::optional<std::vector<std::string>> visibleSubfolders(const std::filesystem::path& dir);

// Where a person starts looking for a data folder on this machine: "/",
// the home folder, and the mounted drives under /media and /mnt (also
// /media/<user>/<drive>, where desktops mount USB drives), those that exist.
std::vector<std::string> startingFolders(const std::optional<std::filesystem::path>& home);

// The path with every symbolic link resolved, when it exists.
std::optional<std::filesystem::path> resolvedExistingPath(const std::filesystem::path& path);

// Creates the folder (and its parents) when missing and checks that a file
// can be written in it. Empty on success, else a reason for the log.
std::string prepareWritableFolder(const std::filesystem::path& dir);

}  // namespace tavrello::platform
