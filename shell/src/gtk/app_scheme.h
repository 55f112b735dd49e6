#pragma once
// Serves the embedded UI to the web view under app://ui/.

#include <glib.h>
#include <webkit2/webkit2.h>

#include "core/asset_table.h"

namespace tavrello::shell::gtk {

// Registers the "app" scheme on `context` (secure, CORS-enabled) and answers it from the
// embedded asset table. Must run before the first view loads.
void register_app_scheme(WebKitWebContext* context);

// The inflated bytes of one embedded asset, or nullptr when they cannot be read back
// (which would mean a broken build). Used for assets the shell itself needs, like the icon.
GBytes* inflate_asset(const EmbeddedAsset& asset);

}  // namespace tavrello::shell::gtk
