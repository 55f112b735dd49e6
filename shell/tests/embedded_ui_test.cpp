// The generated asset table against the built UI folder it was made from: every file is
// there, inflates to exactly its bytes, carries its MIME type and a zeroed gzip time stamp.

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/asset_table.h"

namespace tavrello::shell {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so the bytes compare exactly with the inflated asset.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string inflate(const EmbeddedAsset& asset) {
  // If a stream inflates past raw_size it fills this spare byte, so total_out exceeds raw_size and
  // the comparison with the original fails instead of the excess being cut off unseen.
  std::string out(asset.raw_size + 1, '\0');  // one spare byte reveals a longer stream
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, 16 + MAX_WBITS), Z_OK);  // 16: gzip wrapper
  z.next_in = const_cast<Bytef*>(asset.gz_data);
  z.avail_in = static_cast<uInt>(asset.gz_size);
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // One Z_FINISH call is enough because the output buffer already has room for the whole result.
  // Any code other than Z_STREAM_END means the data was cut short or did not fit.
  int rc = inflate(&z, Z_FINISH);
  EXPECT_EQ(rc, Z_STREAM_END) << asset.path;
  // Trimming to total_out keeps only what was produced, so a stream that is too short also
  // compares unequal.
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

// Lists each regular file under the built UI folder as a root-relative path with forward slashes,
// the form find_asset is asked with below.
std::vector<std::string> dist_files() {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(TAVRELLO_UI_DIST))
    if (entry.is_regular_file())
      files.push_back("/" + fs::relative(entry.path(), TAVRELLO_UI_DIST).generic_string());
  return files;
}

TEST(EmbeddedUi, HoldsEveryFileOfTheBuiltUiByteForByte) {
  const AssetTable table = embedded_assets();
  const std::vector<std::string> files = dist_files();
  ASSERT_FALSE(files.empty());
  // The count check catches table entries with no file behind them, which the per-file lookups
  // below cannot.
  EXPECT_EQ(table.size(), files.size());
  for (const std::string& path : files) {
    const EmbeddedAsset* asset = find_asset(table, path);
    ASSERT_NE(asset, nullptr) << path;
    const std::string original = read_file(fs::path(TAVRELLO_UI_DIST) / path.substr(1));
    EXPECT_EQ(asset->raw_size, original.size()) << path;
    EXPECT_EQ(inflate(*asset), original) << path;
  }
}

TEST(EmbeddedUi, GzipHeadersCarryNoTimeStamp) {
  for (const EmbeddedAsset& asset : embedded_assets()) {
    // 18 bytes is the smallest gzip member: a 10-byte header plus an 8-byte trailer.
    ASSERT_GE(asset.gz_size, 18u) << asset.path;
    EXPECT_EQ(asset.gz_data[0], 0x1f);
    EXPECT_EQ(asset.gz_data[1], 0x8b);
    // Bytes 4 to 7 of a gzip header hold the modification time; zero there keeps the table the
    // same from build to build.
    for (int i = 4; i < 8; ++i) EXPECT_EQ(asset.gz_data[i], 0) << asset.path << " byte " << i;
  }
}

TEST(EmbeddedUi, AnswersWithTheRightContentTypes) {
  ASSERT_NE(find_asset(embedded_assets(), "/index.html"), nullptr);
  const std::pair<std::string, std::string> by_extension[] = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},   {".png", "image/png"},
      {".svg", "image/svg+xml"},             {".json", "application/json"},
      {".woff2", "font/woff2"},              {".jpg", "image/jpeg"},
  };
  // Only assets whose path ends in a listed extension are counted and checked; any other extension
  // goes unchecked.
  int checked = 0;
  for (const EmbeddedAsset& asset : embedded_assets()) {
    for (const auto& [ext, mime] : by_extension) {
      if (asset.path.ends_with(ext)) {
        EXPECT_EQ(asset.mime, mime) << asset.path;
        ++checked;
      }
    }
  }
  EXPECT_GE(checked, 2);  // at least the page and its script
}

}  // namespace
}  // namespace tavrello::shell
