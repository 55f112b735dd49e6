#pragma once
// The accounting server this shell starts beside itself and stops when it closes.

#include <glib.h>

#include <string>

namespace tavrello::shell::gtk {

class ServerChild {
 public:
  enum class StartResult { Started, CommandUnavailable, SpawnFailed };

  ServerChild() = default;
  ServerChild(const ServerChild&) = delete;
  ServerChild& operator=(const ServerChild&) = delete;
  ~ServerChild() { stop(); }

  // Starts tavrello-server from the shell's own folder with no arguments and the shell's
  // environment, in a process group of its own so it can be stopped together with any
  // helpers it starts. Its output is read and discarded so it can never block on a full pipe.
  StartResult start();

  // Asks the server's process group to stop, gives it kServerStopGrace while still draining
  // its output, then kills the group and reaps the server. Only this server is touched, never
  // other processes of the same name. Safe to call more than once.
  void stop();

  GPid pid() const { return pid_; }
  const std::string& spawn_error() const { return spawn_error_; }

 private:
  static gboolean on_output(gint fd, GIOCondition condition, gpointer self);
  static gboolean on_exit_check(gpointer self);
  void close_output(gint fd);
  bool leader_has_exited(int* status);

  GPid pid_ = 0;
  gint out_fd_ = -1;
  gint err_fd_ = -1;
  guint out_source_ = 0;
  guint err_source_ = 0;
  guint exit_check_source_ = 0;
  std::string last_error_line_;
  std::string partial_error_line_;
  std::string spawn_error_;
};

}  // namespace tavrello::shell::gtk
