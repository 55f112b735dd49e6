#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrello::platform {

// A private folder (mode 0700) made inside `parent` for one piece of work,
// removed with everything in it when the object ends. Unpacking and
// building files here, beside their final place, lets the result be
// linked into place in one step on the same file system.
class ScratchFolder {
 public:
  // Throws std::runtime_error when the folder cannot be made.
  ScratchFolder(const std::filesystem::path& parent, std::string_view prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Publishes a finished file under its final name with link(): atomic, and
// it never replaces a file already there (returns false then). Both names
// must be on one file system. The folder is synced so the name survives a
// power cut. Throws std::runtime_error on other failures.
bool linkIntoPlace(const std::filesystem::path& finished, const std::filesystem::path& final_name);

// Flushes a file or folder to the disk; failures are ignored (best effort).
void syncPath(const std::filesystem::path& path);

// Writes `text` under a temporary name (mode 0600), syncs it and renames it
// over `path`, so a reader sees the old or the new file, never a half.
// Throws std::runtime_error.
void replaceFileAtomically(const std::filesystem::path& path, std::string_view text);

// Copies `from` into the new file `to` (mode 0600; it must not exist) and
// flushes it to the disk. A failed copy removes `to`. Throws
// std::runtime_error.
void copyFileSynced(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file if it exists; never throws.
void removeFileQuietly(const std::filesystem::path& path);

// Lower-case hex SHA-256 of a whole file. Throws std::runtime_error.
std::string sha256OfFile(const std::filesystem::path& path);

}  // namespace tavrello::platform
