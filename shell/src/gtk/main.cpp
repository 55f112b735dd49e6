// Tavrello desktop shell: one window showing the embedded UI, with the accounting server
// running beside it for as long as the window is open.

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/identity.h"
#include "core/profile_paths.h"
#include "core/server_policy.h"
#include "core/url_policy.h"
#include "gtk/instance_lock.h"
#include "gtk/main_window.h"
#include "gtk/server_child.h"
#include "gtk/test_report.h"
#include "gtk/web_views.h"
#include "gtk/zoom_keys.h"

namespace {

using namespace tavrello::shell;

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void say(std::string_view line, FILE* stream) {
  std::fprintf(stream, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stream);
}

gboolean quit_on_signal(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_CONTINUE;
}

void tell_already_running(int* argc, char*** argv) {
  const std::string title(kAlreadyRunningTitle);
  const std::string hint(kAlreadyRunningHint);
  say("tavrello: " + title + ". " + hint, stderr);
  if (!gtk_init_check(argc, argv)) return;  // no display: the line above is all we can do
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK,
                                             "%s", title.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", hint.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

std::string choose_start_uri() {
  // A developer's deep link, e.g. TAVRELLO_SHELL_START_PATH=/catalog/share/5.
  std::string path = env("TAVRELLO_SHELL_START_PATH");
  if (auto uri = start_uri(path)) return *uri;
  std::fprintf(stderr, "tavrello: ignoring TAVRELLO_SHELL_START_PATH '%s' (not a plain absolute path)\n",
               path.c_str());
  return std::string(kAppHomeUri);
}

}  // namespace

int main(int argc, char** argv) {
  const gint64 started_us = g_get_monotonic_time();
  // A closed terminal must not kill the shell halfway, before it has stopped the server.
  signal(SIGPIPE, SIG_IGN);
  g_set_prgname(std::string(kApplicationId).c_str());
  g_set_application_name(std::string(kProductName).c_str());

  const ProfileLocations profile = profile_locations({
      env("TAVRELLO_SHELL_PROFILE_DIR"), g_get_user_data_dir(), g_get_user_cache_dir(),
      env("XDG_RUNTIME_DIR")});

  gtk::InstanceLock lock(profile.instance_lock);
  if (lock.state() == gtk::InstanceLock::State::HeldElsewhere) {
    tell_already_running(&argc, &argv);
    return 0;
  }
  if (!gtk_init_check(&argc, &argv)) {
    say("tavrello: cannot open a display; Tavrello needs a graphical desktop", stderr);
    return 1;
  }

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  // Logout, `kill` or Ctrl+C end the shell the same way closing the window does.
  g_unix_signal_add(SIGTERM, quit_on_signal, loop);
  g_unix_signal_add(SIGINT, quit_on_signal, loop);
  g_unix_signal_add(SIGHUP, quit_on_signal, loop);

  // The window first, so the user sees something at once; the page waits for the server itself.
  WebKitWebContext* context = gtk::create_web_context(profile);
  gtk::MainWindow main_window = gtk::open_main_window(context, choose_start_uri(), loop);
  g_object_add_weak_pointer(G_OBJECT(main_window.window), reinterpret_cast<gpointer*>(&main_window.window));
  gtk::handle_zoom_keys(main_window.window, main_window.view, profile.web_data_dir + "/zoom-level");
  if (std::string report = env("TAVRELLO_SHELL_TEST_REPORT"); !report.empty())
    gtk::arm_test_report(main_window.view, report, started_us);

  gtk::ServerChild server;
  switch (server.start()) {
    case gtk::ServerChild::StartResult::CommandUnavailable:
      say(kServerSetupFailedLine, stderr);
      return 1;
    case gtk::ServerChild::StartResult::SpawnFailed:
      say(kServerSpawnFailedLine, stderr);
      std::fprintf(stderr, "tavrello: %s\n", server.spawn_error().c_str());
      return 1;
    case gtk::ServerChild::StartResult::Started:
      say(kServerStartedLine, stdout);
      break;
  }

  g_main_loop_run(loop);

  say(kClosingLine, stdout);
  if (main_window.window != nullptr) gtk_widget_destroy(main_window.window);  // ended by a signal
  server.stop();
  g_object_unref(context);
  g_main_loop_unref(loop);
  return 0;
}
