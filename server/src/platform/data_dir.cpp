#include "platform/data_dir.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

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
  if (std::filesystem::is_directory(dir, ec)) return;
  if (dir.has_parent_path()) {
    std::filesystem::create_directories(dir.parent_path(), ec);
    if (ec) {
      throw std::runtime_error("cannot create the data folder " + dir.string() + ": " + ec.message());
    }
  }
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    throw std::runtime_error("cannot create the data folder " + dir.string() + ": " + std::strerror(errno));
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    throw std::runtime_error("the data folder " + dir.string() + " exists but is not a folder");
  }
}

}  // namespace tavrello::platform
