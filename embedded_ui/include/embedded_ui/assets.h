#pragma once
// The built UI, gzip-compressed into the program at build time (embedded_ui/embed_ui.cmake).
// The desktop shell shows it in its window and the accounting server serves it to browsers
// under /app/; both read this one table, generated once per build.

#include <cstddef>
#include <span>
#include <string_view>

namespace tavrello::embedded_ui {

struct EmbeddedAsset {
  std::string_view path;        // "/index.html", "/assets/index-3f2a.js", ...
  const unsigned char* gz_data; // one gzip member, header MTIME zeroed for reproducible builds
  std::size_t gz_size;
  std::size_t raw_size;         // size after inflating; lets a reader know the length up front
  std::string_view mime;        // Content-Type to answer with
  std::string_view hash;        // start of the file's SHA-256 in hex: a validator for caches
};

using AssetTable = std::span<const EmbeddedAsset>;

// The table generated from the UI build folder. Empty in a server-only build made without
// a built UI.
AssetTable embedded_assets();

// Exact lookup of an already decoded path such as "/logo.png".
const EmbeddedAsset* find_asset(AssetTable table, std::string_view path);

}  // namespace tavrello::embedded_ui
