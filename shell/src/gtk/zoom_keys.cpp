#include "gtk/zoom_keys.h"

#include <gdk/gdkkeysyms.h>

#include <cstdio>
#include <optional>

#include "core/zoom.h"

namespace tavrello::shell::gtk {
namespace {

struct ZoomState {
  WebKitWebView* view;
  std::string level_file;
};

std::optional<ZoomChange> change_for(const GdkEventKey* key) {
  if ((key->state & GDK_CONTROL_MASK) == 0 || (key->state & (GDK_MOD1_MASK | GDK_SUPER_MASK)) != 0) return std::nullopt;
  switch (key->keyval) {
    case GDK_KEY_equal:
    case GDK_KEY_plus:
    case GDK_KEY_KP_Add:
      return ZoomChange::In;
    case GDK_KEY_minus:
    case GDK_KEY_underscore:
    case GDK_KEY_KP_Subtract:
      return ZoomChange::Out;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
    case GDK_KEY_KP_Insert:
      return ZoomChange::Reset;
    default:
      return std::nullopt;
  }
}

void remember(const ZoomState& state, double level) {
  const std::string text = format_zoom(level) + "\n";
  gchar* folder = g_path_get_dirname(state.level_file.c_str());
  g_mkdir_with_parents(folder, 0700);
  g_free(folder);
  GError* error = nullptr;
  if (!g_file_set_contents(state.level_file.c_str(), text.c_str(), -1, &error)) {
    // The zoom still applies to this session; only the next launch forgets it.
    std::fprintf(stderr, "tavrello: cannot remember the zoom level: %s\n", error->message);
    g_error_free(error);
  }
}

// On the window, so the keys reach it before the page: the screens use no
// Ctrl with these keys, and a browser's zoom keys are what users press.
gboolean on_key_press(GtkWidget*, GdkEventKey* key, gpointer data) {
  const auto change = change_for(key);
  if (!change) return FALSE;
  auto* state = static_cast<ZoomState*>(data);
  const double level = next_zoom(webkit_web_view_get_zoom_level(state->view), *change);
  webkit_web_view_set_zoom_level(state->view, level);
  remember(*state, level);
  return TRUE;
}

void forget_state(gpointer data, GClosure*) { delete static_cast<ZoomState*>(data); }

}  // namespace

void handle_zoom_keys(GtkWidget* window, WebKitWebView* view, const std::string& level_file) {
  gchar* text = nullptr;
  if (g_file_get_contents(level_file.c_str(), &text, nullptr, nullptr)) {
    if (const auto level = parse_zoom(text)) webkit_web_view_set_zoom_level(view, *level);
    g_free(text);
  }
  g_signal_connect_data(window, "key-press-event", G_CALLBACK(on_key_press), new ZoomState{view, level_file},
                        forget_state, GConnectFlags{});
}

}  // namespace tavrello::shell::gtk
