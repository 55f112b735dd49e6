#pragma once
// The built UI, compressed into the executable at build time (see shell/cmake/embed_ui.cmake),
// and the rules that map a request path onto it.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tavrello::shell {

struct EmbeddedAsset {
  std::string_view path;        // "/index.html", "/assets/index-3f2a.js", ...
  const unsigned char* gz_data; // one gzip member, header MTIME zeroed for reproducible builds
  std::size_t gz_size;
  std::size_t raw_size;         // size after inflating; lets the web view know the length up front
  std::string_view mime;        // Content-Type to answer with
};

using AssetTable = std::span<const EmbeddedAsset>;

// The table generated from the UI build folder (assets_gen.cpp).
AssetTable embedded_assets();

// Exact lookup of an already decoded path such as "/logo.png".
const EmbeddedAsset* find_asset(AssetTable table, std::string_view path);

// Decodes %XX escapes; malformed escapes are kept as written so they simply match nothing.
std::string percent_decode(std::string_view text);

// The asset that answers a request path. A path that names no asset falls back to
// "{path}.html", then "{path}/index.html", then "/index.html", so client-side routes such as
// "/catalog/share/5" open the UI. Returns nullptr only when the table has no index page.
const EmbeddedAsset* resolve_asset(AssetTable table, std::string_view request_path);

}  // namespace tavrello::shell
