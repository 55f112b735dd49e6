#pragma once
// window.tavrelloHost: the one native service the page gets, shell.open(url), which shows an
// outside address in the user's default browser.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace tavrello::shell::gtk {

// Injects the frozen bridge object into the top frame of app://ui pages and answers its
// messages. `main_view` is the view whose address vouches for the caller.
void install_host_bridge(WebKitUserContentManager* content, WebKitWebView* main_view);

// Opens an http/https address in the default browser; anything else is refused. Shared with
// the navigation policy, which sends outside links the same way.
void open_in_system_browser(const char* uri, GtkWindow* parent);

}  // namespace tavrello::shell::gtk
