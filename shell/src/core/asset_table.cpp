/*
 * Maps a request path onto an embedded asset. percent_decode turns %XX escapes into bytes.
 * resolve_asset decodes the path, drops the /app prefix, then tries the exact asset, then
 * "{path}.html", then "{path}/index.html", and finally the root index page.
 */
#include "core/asset_table.h"

namespace tavrello::shell {
namespace {

constexpr std::string_view kIndexPage = "/index.html";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // i + 2 < size makes sure both hex digits exist. A '%' in the last two positions, or one
    // followed by a non-hex character, is copied as written; for example, "a%2Fb" gives "a/b" but
    // "a%2" stays "a%2".
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = hex_value(text[i + 1]);
      int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        // Skips the two digits just consumed; the loop's ++i then moves past them.
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

const EmbeddedAsset* resolve_asset(AssetTable table, std::string_view request_path) {
  std::string path = percent_decode(request_path);
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  // "/app" alone is the UI root. The other branch strips only when a '/' follows, so "/apple" is
  // kept and "/app/assets/x.js" becomes "/assets/x.js". Indexing at the prefix size stays in range
  // because a path that starts with the prefix but is not equal to it is longer.
  if (path == kServedUiPrefix) {
    path = "/";
  } else if (path.starts_with(kServedUiPrefix) && path[kServedUiPrefix.size()] == '/') {
    path.erase(0, kServedUiPrefix.size());
  }

  if (path != "/") {
    if (const EmbeddedAsset* exact = find_asset(table, path)) return exact;

    // "/reports/" and "/reports" name the same page.
    std::string base = path;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base != "/") {
      if (const EmbeddedAsset* page = find_asset(table, base + ".html")) return page;
      if (const EmbeddedAsset* dir_index = find_asset(table, base + "/index.html")) return dir_index;
    }
  }
  // The root, and any path that matched nothing (such as a client-side route), ends on the index
  // page.
  return find_asset(table, kIndexPage);
}

}  // namespace tavrello::shell
