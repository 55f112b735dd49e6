/*
 * Builds the one application window and the view inside it. The window icon comes from the
 * embedded logo asset: it is inflated, decoded by load_pixbuf, then scaled to 256, 128 and 48 px.
 * open_main_window wires a new view to a fresh content manager and installs the host bridge before
 * it loads `start_uri`. Destroying the window quits the given main loop.
 */
#include "gtk/main_window.h"

#include "core/asset_table.h"
#include "core/identity.h"
#include "gtk/app_scheme.h"
#include "gtk/host_bridge.h"
#include "gtk/web_views.h"

namespace tavrello::shell::gtk {
namespace {

GdkPixbuf* load_pixbuf(GBytes* bytes) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GdkPixbuf* pixbuf = nullptr;
  if (gdk_pixbuf_loader_write_bytes(loader, bytes, nullptr) && gdk_pixbuf_loader_close(loader, nullptr)) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    // The pixbuf belongs to the loader, so this extra reference keeps it alive after the loader is
    // released; the caller owns it.
    if (pixbuf) g_object_ref(pixbuf);
  } else {
    // A loader must be closed before it is released, even after a failed write.
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  return pixbuf;
}

// The product logo is large (1024 px); desktops want a few small sizes.
void use_logo_as_icon() {
  const EmbeddedAsset* logo = find_asset(embedded_assets(), kWindowIconAsset);
  if (logo == nullptr) return;
  GBytes* bytes = inflate_asset(*logo);
  if (bytes == nullptr) return;
  GdkPixbuf* full = load_pixbuf(bytes);
  g_bytes_unref(bytes);
  if (full == nullptr) return;
  GList* icons = nullptr;
  for (int size : {256, 128, 48}) {
    // Each scaled copy is a new reference, dropped by g_list_free_full once GTK has taken its own.
    icons = g_list_append(icons, gdk_pixbuf_scale_simple(full, size, size, GDK_INTERP_BILINEAR));
  }
  gtk_window_set_default_icon_list(icons);  // also for print windows and message boxes
  g_list_free_full(icons, g_object_unref);
  g_object_unref(full);
}

void on_main_window_destroyed(GtkWidget*, gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }

}  // namespace

MainWindow open_main_window(WebKitWebContext* context, const std::string& start_uri, GMainLoop* loop) {
  use_logo_as_icon();
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), std::string(kWindowTitle).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), kWindowWidth, kWindowHeight);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitWebView* view = create_main_view(context, content);
  // Bridge script and handler are registered before load_uri, so the first page already sees
  // window.tavrelloHost.
  install_host_bridge(content, view);
  g_object_unref(content);  // the view holds it

  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(on_main_window_destroyed), loop);
  webkit_web_view_load_uri(view, start_uri.c_str());
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return {window, view};
}

}  // namespace tavrello::shell::gtk
