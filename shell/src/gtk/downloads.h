#pragma once
// Files the page downloads (CSV exports, GST return JSON, Tally XML) land in the user's
// Downloads folder under names that never overwrite an earlier file.

#include <webkit2/webkit2.h>

namespace tavrello::shell::gtk {

void handle_downloads(WebKitWebContext* context);

}  // namespace tavrello::shell::gtk
