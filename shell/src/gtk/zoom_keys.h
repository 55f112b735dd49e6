#pragma once
// Ctrl+= / Ctrl++ / Ctrl+- / Ctrl+0 zoom the page, as in a browser; the level
// is written to `level_file` and applied again at the next launch.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace tavrello::shell::gtk {

void handle_zoom_keys(GtkWidget* window, WebKitWebView* view, const std::string& level_file);

}  // namespace tavrello::shell::gtk
