/*
 * Reads and writes zip archives through libzip. ZipReader::open opens an archive read-only,
 * records each entry's name, sizes and encryption flag up front, and keeps the handle until the
 * reader is destroyed. read then streams one entry through a caller's sink, with a cap on the
 * bytes that come out. writeZip builds a new archive from files or in-memory bytes, with each
 * entry deflated at level 6.
 */
#include "platform/zip_archive.hpp"

#include <zip.h>

#include <stdexcept>

namespace tavrello::platform {
namespace {

zip_t* asArchive(void* archive) { return static_cast<zip_t*>(archive); }

}  // namespace

std::unique_ptr<ZipReader> ZipReader::open(const std::filesystem::path& path) {
  int error = 0;
  // CHECKCONS: refuse archives whose central directory and local headers
  // disagree, a classic way of hiding entries from a checker.
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) return nullptr;
  std::unique_ptr<ZipReader> reader(new ZipReader(archive));
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A failing stat gives up on the whole archive. Returning drops reader, whose destructor
    // discards the open handle.
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0) return nullptr;
    ZipEntry entry;
    entry.name = stat.name != nullptr ? stat.name : "";
    // Sizes that libzip does not mark as valid are recorded as 0 rather than guessed.
    entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    entry.compressed_size = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
    entry.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    reader->entries_.push_back(std::move(entry));
  }
  return reader;
}

ZipReader::~ZipReader() {
  if (archive_ != nullptr) zip_discard(asArchive(archive_));
}

bool ZipReader::read(std::size_t index, std::uint64_t max_bytes,
                     const std::function<bool(std::string_view)>& sink) const {
  zip_file_t* file = zip_fopen_index(asArchive(archive_), index, 0);
  if (file == nullptr) return false;
  // Data is read in 64 KiB pieces. The cap is checked on the bytes actually inflated, before the
  // piece reaches the sink, so the piece that pushes the total past max_bytes is never handed on.
  std::string buffer(1 << 16, '\0');
  std::uint64_t total = 0;
  bool ok = true;
  while (true) {
    const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
    if (n < 0) {
      ok = false;  // damaged data or a CRC mismatch
      break;
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    if (total > max_bytes || !sink(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) {
      ok = false;
      break;
    }
  }
  // The file is closed on every path out of the loop, including a sink refusal or the cap being
  // hit.
  zip_fclose(file);
  return ok;
}

void writeZip(const std::filesystem::path& path, const std::vector<ZipInput>& inputs) {
  int error = 0;
  // ZIP_EXCL makes the open fail when path already exists, so an existing file is not reused.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
  if (archive == nullptr) throw std::runtime_error("cannot create the archive " + path.string());
  // Each failure after opening goes through fail. It reads libzip's message before zip_discard
  // frees the archive, then throws.
  const auto fail = [&](const std::string& what) {
    const std::string detail = zip_strerror(archive);
    zip_discard(archive);
    throw std::runtime_error(what + ": " + detail);
  };
  for (const auto& input : inputs) {
    // freep 0 means libzip does not take ownership of input.bytes and reads them later, at
    // zip_close. The inputs vector must therefore outlive this whole call, which it does as a
    // parameter.
    zip_source_t* source =
        input.file ? zip_source_file(archive, input.file->c_str(), 0, -1)
                   : zip_source_buffer(archive, input.bytes.data(), input.bytes.size(), /*freep=*/0);
    if (source == nullptr) fail("cannot add " + input.name);
    const zip_int64_t index = zip_file_add(archive, input.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // When zip_file_add fails, the source still belongs to the caller, so it is freed here
      // before throwing.
      zip_source_free(source);
      fail("cannot add " + input.name);
    }
    // Deflate at level 6 is applied the same way whether the entry came from a file or from bytes.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
  }
  // The data is read and compressed here; the buffers above live until now.
  if (zip_close(archive) != 0) fail("cannot write the archive " + path.string());
}

}  // namespace tavrello::platform
