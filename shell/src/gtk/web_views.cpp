#include "gtk/web_views.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "core/identity.h"
#include "core/url_policy.h"
#include "gtk/app_scheme.h"
#include "gtk/downloads.h"
#include "gtk/host_bridge.h"

namespace tavrello::shell::gtk {
namespace {

void attach_policies(WebKitWebView* view);

GtkWindow* window_of(WebKitWebView* view) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  return GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
}

// window.open('') reports an empty address; it is the blank page a print window starts as.
std::string_view address_of(WebKitNavigationAction* action) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  return (uri && *uri) ? std::string_view(uri) : std::string_view("about:blank");
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // What the view cannot show (a generated CSV opened as a page, say) is saved instead.
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
      webkit_policy_decision_download(decision);
      return TRUE;
    }
    return FALSE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  std::string address(address_of(action));
  switch (classify_navigation(address)) {
    case NavigationTarget::InView:
      webkit_policy_decision_use(decision);
      break;
    case NavigationTarget::SystemBrowser:
      // The view only ever shows the UI; outside pages belong in the user's browser.
      webkit_policy_decision_ignore(decision);
      open_in_system_browser(address.c_str(), window_of(view));
      break;
    case NavigationTarget::Refused:
      webkit_policy_decision_ignore(decision);
      std::fprintf(stderr, "tavrello: blocked navigation to %s\n", address.c_str());
      break;
  }
  return TRUE;
}

void on_popup_ready(WebKitWebView* popup, gpointer window) {
  WebKitWindowProperties* properties = webkit_web_view_get_window_properties(popup);
  GdkRectangle geometry{};
  webkit_window_properties_get_geometry(properties, &geometry);
  if (geometry.width > 0 && geometry.height > 0)
    gtk_window_resize(GTK_WINDOW(window), geometry.width, geometry.height);
  gtk_widget_show_all(GTK_WIDGET(window));
}

void on_popup_title(WebKitWebView* popup, GParamSpec*, gpointer window) {
  const char* title = webkit_web_view_get_title(popup);
  gtk_window_set_title(GTK_WINDOW(window), (title && *title) ? title : std::string(kWindowTitle).c_str());
}

void on_popup_close(WebKitWebView*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

// Print pages are opened with window.open('') and written by the UI; they get a window of
// their own. Outside addresses go to the browser instead.
GtkWidget* on_create(WebKitWebView* opener, WebKitNavigationAction* action, gpointer) {
  std::string address(address_of(action));
  switch (classify_navigation(address)) {
    case NavigationTarget::SystemBrowser:
      open_in_system_browser(address.c_str(), window_of(opener));
      return nullptr;
    case NavigationTarget::Refused:
      std::fprintf(stderr, "tavrello: blocked a new window for %s\n", address.c_str());
      return nullptr;
    case NavigationTarget::InView:
      break;
  }
  GtkWidget* popup = webkit_web_view_new_with_related_view(opener);
  attach_policies(WEBKIT_WEB_VIEW(popup));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), std::string(kWindowTitle).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), kWindowWidth, kWindowHeight);
  if (GtkWindow* parent = window_of(opener)) gtk_window_set_transient_for(GTK_WINDOW(window), parent);
  gtk_container_add(GTK_CONTAINER(window), popup);
  g_signal_connect(popup, "ready-to-show", G_CALLBACK(on_popup_ready), window);
  g_signal_connect(popup, "notify::title", G_CALLBACK(on_popup_title), window);
  g_signal_connect(popup, "close", G_CALLBACK(on_popup_close), window);
  return popup;
}

gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  // The UI needs no camera, microphone, location or notifications; nothing is granted.
  webkit_permission_request_deny(request);
  return TRUE;
}

bool is_browser_navigation(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
    case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
    case WEBKIT_CONTEXT_MENU_ACTION_STOP:
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
      return true;
    default:
      return false;
  }
}

// Removes separators at either end of the menu and doubled ones, as left by removals.
void tidy_separators(WebKitContextMenu* menu) {
  for (bool removed = true; removed;) {
    removed = false;
    GList* items = webkit_context_menu_get_items(menu);
    WebKitContextMenuItem* previous = nullptr;
    for (GList* it = items; it != nullptr; it = it->next) {
      auto* item = static_cast<WebKitContextMenuItem*>(it->data);
      bool misplaced = previous == nullptr || it->next == nullptr ||
                       webkit_context_menu_item_is_separator(previous);
      if (webkit_context_menu_item_is_separator(item) && misplaced) {
        webkit_context_menu_remove(menu, item);
        removed = true;
        break;
      }
      previous = item;
    }
  }
}

// The right-click menu keeps editing (cut, copy, paste, spelling) and loses browser
// navigation: a Reload there would silently log the user out.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                         gpointer) {
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* it = items; it != nullptr; it = it->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(it->data);
    if (is_browser_navigation(webkit_context_menu_item_get_stock_action(item)))
      webkit_context_menu_remove(menu, item);
  }
  g_list_free(items);
  tidy_separators(menu);
  return webkit_context_menu_get_n_items(menu) == 0;  // TRUE: nothing left, show no menu
}

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  // A blank window helps nobody; reloading brings the UI back (the login is asked again).
  std::fprintf(stderr, "tavrello: the page's process ended (%s); reloading\n",
               reason == WEBKIT_WEB_PROCESS_CRASHED ? "crash" : "memory limit");
  webkit_web_view_reload(view);
}

void attach_policies(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
}

}  // namespace

WebKitWebContext* create_web_context(const ProfileLocations& profile) {
  g_mkdir_with_parents(profile.web_data_dir.c_str(), 0700);
  g_mkdir_with_parents(profile.web_cache_dir.c_str(), 0700);
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", profile.web_data_dir.c_str(),
      "base-cache-directory", profile.web_cache_dir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  // One local app, no browsing history: the small cache model keeps memory down.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_app_scheme(context);
  handle_downloads(context);
  return context;
}

WebKitWebView* create_main_view(WebKitWebContext* context, WebKitUserContentManager* content) {
  // Pages may open windows only from a user's click (the print buttons), never on their own.
  // Speech recognition stays off: starting it aborts this WebKit build.
  WebKitSettings* settings = webkit_settings_new_with_settings(
      "javascript-can-open-windows-automatically", FALSE,
      "enable-developer-extras", FALSE,
      "enable-write-console-messages-to-stdout", FALSE,
      "enable-back-forward-navigation-gestures", FALSE,
      nullptr);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "user-content-manager", content, "settings", settings,
                                            nullptr));
  g_object_unref(settings);
  attach_policies(view);
  return view;
}

}  // namespace tavrello::shell::gtk
