/*
 * Helps a person choose a data folder by listing folders on this machine, and checks that a chosen
 * folder can be written. startingFolders builds its list from visibleSubfolders over /media and
 * /mnt. Errors on single entries are skipped, so one unreadable entry does not hide the rest.
 */
#include "platform/folders.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace tavrello::platform {

std::optional<std::vector<std::string>> visibleSubfolders(const std::filesystem::path& dir) {
  std::error_code ec;
  // A folder that cannot be opened for lack of permission yields an empty listing. Any other
  // failure to open gives nullopt.
  std::filesystem::directory_iterator it(dir, std::filesystem::directory_options::skip_permission_denied, ec);
  if (ec) return std::nullopt;
  std::vector<std::string> names;
  for (const auto end = std::filesystem::directory_iterator(); it != end; it.increment(ec)) {
    // An error while advancing stops the walk but keeps the names already found.
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::error_code type_ec;
    // is_directory follows symbolic links, so links to folders are kept. A failure to check an
    // entry just leaves it out.
    if (it->is_directory(type_ec)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> startingFolders(const std::optional<std::filesystem::path>& home) {
  std::vector<std::string> folders = {"/"};
  std::error_code ec;
  if (home && std::filesystem::is_directory(*home, ec)) folders.push_back(home->lexically_normal().string());
  for (const char* mounts : {"/media", "/mnt"}) {
    const auto inside = visibleSubfolders(mounts);
    if (!inside) continue;
    for (const auto& name : *inside) {
      const std::filesystem::path mount = std::filesystem::path(mounts) / name;
      // /media/<user>/ holds that user's drives rather than being one.
      const auto drives = std::string(mounts) == "/media" ? visibleSubfolders(mount) : std::nullopt;
      if (drives && !drives->empty()) {
        for (const auto& drive : *drives) folders.push_back((mount / drive).string());
      } else {
        folders.push_back(mount.string());
      }
    }
  }
  // std::unique drops only adjacent repeats, such as a home folder of "/" right after the root.
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  return folders;
}

std::optional<std::filesystem::path> resolvedExistingPath(const std::filesystem::path& path) {
  char resolved[PATH_MAX];
  // realpath fills a PATH_MAX buffer and fails for a missing path, which gives nullopt.
  if (::realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::filesystem::path(resolved);
}

std::string prepareWritableFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create " + dir.string() + ": " + ec.message();
  if (!std::filesystem::is_directory(dir, ec)) return dir.string() + " is not a folder";
  // Creating a real file tests permissions and read-only mounts in one step. The probe is removed
  // right away.
  std::string probe = (dir / ".tavrello-write-test-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return "cannot write in " + dir.string() + ": " + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

}  // namespace tavrello::platform
