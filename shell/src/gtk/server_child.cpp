#include "gtk/server_child.h"

#include <errno.h>
#include <fcntl.h>
#include <glib-unix.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "core/server_policy.h"

namespace tavrello::shell::gtk {
namespace {

constexpr std::size_t kLongestKeptLine = 512;

struct ChildSetup {
  pid_t parent;
};

// Runs in the forked child before exec; only async-signal-safe calls here.
void prepare_child(gpointer data) {
  // Own group: the shell can signal the server and whatever it starts, and nothing else.
  setpgid(0, 0);
  // If the shell dies without cleaning up (a crash, SIGKILL) the server goes with it.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != static_cast<const ChildSetup*>(data)->parent) _exit(1);  // shell already gone
  // The shell ignores SIGPIPE for itself; the server starts with the usual defaults.
  signal(SIGPIPE, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

std::string read_exe_path() {
  char* exe = g_file_read_link("/proc/self/exe", nullptr);
  if (exe == nullptr) return {};
  std::string path = exe;
  g_free(exe);
  return path;
}

void make_nonblocking(gint fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

}  // namespace

ServerChild::StartResult ServerChild::start() {
  if (pid_ != 0) return StartResult::Started;
  auto command = server_command_for(read_exe_path());
  if (!command) return StartResult::CommandUnavailable;

  gchar* argv[] = {const_cast<gchar*>(command->program.c_str()), nullptr};
  ChildSetup setup{getpid()};
  GError* error = nullptr;
  // No argv[1..], inherited environment, stdin from /dev/null: the server takes its
  // settings from its own defaults and environment variables.
  gboolean ok = g_spawn_async_with_pipes(command->working_dir.c_str(), argv, nullptr,
                                         G_SPAWN_DO_NOT_REAP_CHILD, prepare_child, &setup, &pid_,
                                         nullptr, &out_fd_, &err_fd_, &error);
  if (!ok) {
    spawn_error_ = error ? error->message : "unknown error";
    g_clear_error(&error);
    pid_ = 0;
    return StartResult::SpawnFailed;
  }
  // Also from this side, so a stop() right after start() cannot find the group missing.
  setpgid(pid_, pid_);

  make_nonblocking(out_fd_);
  make_nonblocking(err_fd_);
  auto conditions = static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR);
  out_source_ = g_unix_fd_add(out_fd_, conditions, &ServerChild::on_output, this);
  err_source_ = g_unix_fd_add(err_fd_, conditions, &ServerChild::on_output, this);
  exit_check_source_ = g_timeout_add_seconds(1, &ServerChild::on_exit_check, this);
  return StartResult::Started;
}

gboolean ServerChild::on_output(gint fd, GIOCondition, gpointer data) {
  auto* self = static_cast<ServerChild*>(data);
  char buffer[16384];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      if (fd == self->err_fd_) {
        // Keep the last complete error line, to explain an unexpected exit.
        for (ssize_t i = 0; i < n; ++i) {
          if (buffer[i] == '\n') {
            if (!self->partial_error_line_.empty()) self->last_error_line_ = self->partial_error_line_;
            self->partial_error_line_.clear();
          } else if (self->partial_error_line_.size() < kLongestKeptLine) {
            self->partial_error_line_.push_back(buffer[i]);
          }
        }
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return G_SOURCE_CONTINUE;
    // End of stream or a read error: nothing more will come from this pipe.
    if (fd == self->out_fd_) self->out_source_ = 0;
    if (fd == self->err_fd_) self->err_source_ = 0;
    self->close_output(fd);
    return G_SOURCE_REMOVE;
  }
}

void ServerChild::close_output(gint fd) {
  if (fd < 0) return;
  close(fd);
  if (fd == out_fd_) out_fd_ = -1;
  if (fd == err_fd_) err_fd_ = -1;
}

// Looks without reaping: while the exited server stays a zombie its process-group id cannot
// be handed to an unrelated process, so signalling the group later stays safe.
bool ServerChild::leader_has_exited(int* status) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
    return errno == ECHILD;
  if (info.si_pid != pid_) return false;
  if (status) *status = info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
  return true;
}

gboolean ServerChild::on_exit_check(gpointer data) {
  auto* self = static_cast<ServerChild*>(data);
  int status = 0;
  if (!self->leader_has_exited(&status)) return G_SOURCE_CONTINUE;
  // The page reports a missing server to the user; this line is for whoever reads the log.
  std::fprintf(stderr, "tavrello: tavrello-server stopped unexpectedly (status %d)%s%s\n", status,
               self->last_error_line_.empty() ? "" : ": ", self->last_error_line_.c_str());
  self->exit_check_source_ = 0;
  return G_SOURCE_REMOVE;
}

void ServerChild::stop() {
  if (pid_ == 0) return;
  if (exit_check_source_ != 0) {
    g_source_remove(exit_check_source_);
    exit_check_source_ = 0;
  }

  kill(-pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kServerStopGrace;
  bool exited = leader_has_exited(nullptr);
  while (!exited && std::chrono::steady_clock::now() < deadline) {
    // Keep reading its output: a server logging on its way out must not stall on a full pipe.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_usleep(20 * 1000);
    exited = leader_has_exited(nullptr);
  }
  // Whatever is still in the group now (the server if it ignored the request, or helpers it
  // left behind) is ended. The zombie leader keeps the group id reserved until the reap below.
  kill(-pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }

  if (out_source_ != 0) g_source_remove(out_source_);
  if (err_source_ != 0) g_source_remove(err_source_);
  out_source_ = err_source_ = 0;
  close_output(out_fd_);
  close_output(err_fd_);
  g_spawn_close_pid(pid_);
  pid_ = 0;
}

}  // namespace tavrello::shell::gtk
