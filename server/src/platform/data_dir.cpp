/*
 * Finds, creates and remembers the data folder. defaultDataDir derives the fallback location from
 * the environment, and ensureDataDir makes sure a folder exists. The pointer-file functions store
 * and read the chosen folder as JSON in the default folder, writing through replaceFileAtomically
 * after ensuring that folder exists.
 */
#include "platform/data_dir.hpp"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <fstream>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/file_ops.hpp"

namespace tavrello::platform {

std::optional<std::filesystem::path> defaultDataDir(const EnvironmentLookup& env) {
  if (auto xdg = env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / "Tavrello";
  }
  if (auto home = env("HOME"); home && std::filesystem::path(*home).is_absolute()) {
    return std::filesystem::path(*home) / ".local" / "share" / "Tavrello";
  }
  return std::nullopt;
}

void ensureDataDir(const std::filesystem::path& dir) {
  std::error_code ec;
  // An existing folder is used as it is; its mode is not changed.
  if (std::filesystem::is_directory(dir, ec)) return;
  if (dir.has_parent_path()) {
    // Parents get create_directories' default mode; only the last level is made with 0700 below.
    std::filesystem::create_directories(dir.parent_path(), ec);
    if (ec) {
      throw std::runtime_error("cannot create the data folder " + dir.string() + ": " + ec.message());
    }
  }
  // EEXIST is let through because something may appear between the checks; the is_directory test
  // below decides whether it is usable.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    throw std::runtime_error("cannot create the data folder " + dir.string() + ": " + std::strerror(errno));
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    throw std::runtime_error("the data folder " + dir.string() + " exists but is not a folder");
  }
}

std::filesystem::path dataPathPointerFile(const std::filesystem::path& default_dir) {
  return default_dir / "data-path.json";
}

std::optional<std::filesystem::path> readDataPathPointer(const std::filesystem::path& default_dir) {
  const auto file = dataPathPointerFile(default_dir);
  std::error_code ec;
  // A missing file means nothing was remembered; an error from exists() is taken as missing too.
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::ifstream in(file);
  // Unreadable or non-JSON text becomes a discarded value, which fails is_object and throws below.
  const auto doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  const auto path = doc.is_object() ? doc.find("data_path") : doc.end();
  if (!doc.is_object() || path == doc.end() || !path->is_string() ||
      !std::filesystem::path(path->get<std::string>()).is_absolute()) {
    throw std::runtime_error(file.string() + " does not name an absolute data folder");
  }
  // lexically_normal removes "." and ".." parts without touching the disk.
  return std::filesystem::path(path->get<std::string>()).lexically_normal();
}

void writeDataPathPointer(const std::filesystem::path& default_dir, const std::filesystem::path& data_path) {
  ensureDataDir(default_dir);
  const nlohmann::json doc = {{"data_path", data_path.string()}};
  replaceFileAtomically(dataPathPointerFile(default_dir), doc.dump(2) + "\n");
}

}  // namespace tavrello::platform
