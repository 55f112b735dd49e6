#pragma once
// The one application window: "Tavrello ERP", 800 by 600, showing the embedded UI.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace tavrello::shell::gtk {

struct MainWindow {
  GtkWidget* window;
  WebKitWebView* view;
};

// Builds the window around a new view, starts loading `start_uri` and shows it. Closing
// the window quits `loop`.
MainWindow open_main_window(WebKitWebContext* context, const std::string& start_uri, GMainLoop* loop);

}  // namespace tavrello::shell::gtk
