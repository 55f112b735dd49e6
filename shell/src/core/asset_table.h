#pragma once
// The rules that map a request path of the shell's own scheme onto the built UI, which
// embedded_ui/ compresses into the executable (the server serves the same table under /app/).

#include <string>
#include <string_view>

#include "embedded_ui/assets.h"

namespace tavrello::shell {

using embedded_ui::AssetTable;
using embedded_ui::embedded_assets;
using embedded_ui::EmbeddedAsset;
using embedded_ui::find_asset;

// Decodes %XX escapes; malformed escapes are kept as written so they simply match nothing.
std::string percent_decode(std::string_view text);

// The UI is built to live under /app/ (where the server serves it), so its page names its
// script and style sheet as "/app/assets/...": that prefix is dropped here first.
inline constexpr std::string_view kServedUiPrefix = "/app";

// The asset that answers a request path. A path that names no asset falls back to
// "{path}.html", then "{path}/index.html", then "/index.html", so client-side routes such as
// "/catalog/share/5" open the UI. Returns nullptr only when the table has no index page.
const EmbeddedAsset* resolve_asset(AssetTable table, std::string_view request_path);

}  // namespace tavrello::shell
