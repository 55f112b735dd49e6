#pragma once
// The web context, the shared settings and the policies every view of the shell follows.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "core/profile_paths.h"

namespace tavrello::shell::gtk {

// A context with persistent storage in the profile folders (so the server address, the
// token and the remembered choices survive restarts), the app:// scheme and download handling.
WebKitWebContext* create_web_context(const ProfileLocations& profile);

// A view for the main window. Popups it opens (print pages) get the same policies.
WebKitWebView* create_main_view(WebKitWebContext* context, WebKitUserContentManager* content);

}  // namespace tavrello::shell::gtk
