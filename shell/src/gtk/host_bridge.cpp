#include "gtk/host_bridge.h"

#include <cstdio>
#include <string>

#include "core/url_policy.h"

namespace tavrello::shell::gtk {
namespace {

constexpr char kHandlerName[] = "tavrelloHost";

// Defined once per page, before any page script runs, and frozen so page code cannot swap
// `open` for something else. Returns undefined at once; the browser opens asynchronously.
constexpr char kBridgeScript[] = R"JS((() => {
  if (window.tavrelloHost) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.tavrelloHost;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const shell = Object.freeze({ open(url) { post({ cmd: 'open', url: String(url) }); } });
  Object.defineProperty(window, 'tavrelloHost', {
    value: Object.freeze({ shell }), writable: false, configurable: false, enumerable: false,
  });
})();)JS";

struct LaunchRequest {
  std::string uri;
  GtkWindow* parent;  // weak: cleared if the window goes away first
};

void tell_launch_failed(const LaunchRequest& request, const char* reason) {
  std::fprintf(stderr, "tavrello: could not open %s in the browser: %s\n", request.uri.c_str(), reason);
  if (request.parent == nullptr) return;
  GtkWidget* dialog = gtk_message_dialog_new(
      request.parent, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_WARNING, GTK_BUTTONS_CLOSE,
      "Tavrello could not open this address in your web browser:\n%s", request.uri.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Tavrello");
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(dialog);
}

void on_launched(GObject*, GAsyncResult* result, gpointer data) {
  auto* request = static_cast<LaunchRequest*>(data);
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
    tell_launch_failed(*request, error ? error->message : "unknown error");
    g_clear_error(&error);
  }
  if (request->parent)
    g_object_remove_weak_pointer(G_OBJECT(request->parent),
                                 reinterpret_cast<gpointer*>(&request->parent));
  delete request;
}

std::string string_property(JSCValue* object, const char* name) {
  if (!jsc_value_is_object(object)) return {};
  JSCValue* value = jsc_value_object_get_property(object, name);
  std::string text;
  if (jsc_value_is_string(value)) {
    char* raw = jsc_value_to_string(value);
    text = raw;
    g_free(raw);
  }
  g_object_unref(value);
  return text;
}

void on_host_message(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data) {
  auto* main_view = static_cast<WebKitWebView*>(data);
  // The message handler is reachable from any page the view shows, not only where the
  // wrapper is injected; only the UI itself may use it.
  const char* page = webkit_web_view_get_uri(main_view);
  if (page == nullptr || !is_app_page(page)) {
    std::fprintf(stderr, "tavrello: ignored a bridge call from %s\n", page ? page : "(no page)");
    return;
  }
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (string_property(value, "cmd") != "open") return;
  std::string uri = string_property(value, "url");
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(main_view));
  open_in_system_browser(uri.c_str(), GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr);
}

}  // namespace

void open_in_system_browser(const char* uri, GtkWindow* parent) {
  if (uri == nullptr || !is_openable_in_browser(uri)) {
    std::fprintf(stderr, "tavrello: refused to open '%s' outside (only http and https addresses)\n",
                 uri ? uri : "");
    return;
  }
  // A second opinion from GLib's parser, which is what the launcher will use.
  if (!g_uri_is_valid(uri, G_URI_FLAGS_NONE, nullptr)) {
    std::fprintf(stderr, "tavrello: refused to open malformed address '%s'\n", uri);
    return;
  }
  auto* request = new LaunchRequest{uri, parent};
  if (parent)
    g_object_add_weak_pointer(G_OBJECT(parent), reinterpret_cast<gpointer*>(&request->parent));
  g_app_info_launch_default_for_uri_async(uri, nullptr, nullptr, on_launched, request);
}

void install_host_bridge(WebKitUserContentManager* content, WebKitWebView* main_view) {
  std::string signal = std::string("script-message-received::") + kHandlerName;
  // Connect before registering so no early message is lost; the connection ends with the view.
  g_signal_connect_object(content, signal.c_str(), G_CALLBACK(on_host_message), main_view,
                          static_cast<GConnectFlags>(0));
  webkit_user_content_manager_register_script_message_handler(content, kHandlerName);
  const char* allow_list[] = {"app://ui/*", nullptr};
  WebKitUserScript* script = webkit_user_script_new(
      kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      allow_list, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace tavrello::shell::gtk
