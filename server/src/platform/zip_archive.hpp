#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrello::platform {

// Zip files through libzip. Reading hands back entry names exactly as
// stored: checking them (no "..", no absolute paths) is the caller's job,
// because libzip does not.

struct ZipEntry {
  std::string name;
  std::uint64_t size = 0;             // uncompressed, as the archive claims
  std::uint64_t compressed_size = 0;
  bool encrypted = false;
};

class ZipReader {
 public:
  // Absent when the file is not a readable zip archive.
  static std::unique_ptr<ZipReader> open(const std::filesystem::path& path);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const std::vector<ZipEntry>& entries() const { return entries_; }

  // Streams entry `index` to `sink` in pieces. Stops and returns false when
  // more than `max_bytes` come out (whatever the archive claimed), when the
  // data is damaged, or when `sink` returns false.
  bool read(std::size_t index, std::uint64_t max_bytes, const std::function<bool(std::string_view)>& sink) const;

 private:
  explicit ZipReader(void* archive) : archive_(archive) {}
  void* archive_;  // zip_t*
  std::vector<ZipEntry> entries_;
};

struct ZipInput {
  std::string name;
  std::optional<std::filesystem::path> file;  // the content comes from this file...
  std::string bytes;                           // ...or from these bytes
};

// Writes a new archive (deflated entries) at `path`, which must not exist.
// Throws std::runtime_error.
void writeZip(const std::filesystem::path& path, const std::vector<ZipInput>& inputs);

}  // namespace tavrello::platform
