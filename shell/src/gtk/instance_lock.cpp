#include "gtk/instance_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

namespace tavrello::shell::gtk {

InstanceLock::InstanceLock(const std::string& path) {
  char* folder = g_path_get_dirname(path.c_str());
  g_mkdir_with_parents(folder, 0700);
  g_free(folder);

  // Close-on-exec: the server child must not inherit the lock and keep it after the shell ends.
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    std::fprintf(stderr, "tavrello: cannot use the instance lock %s; not checking for other copies\n",
                 path.c_str());
    return;
  }
  // flock is released by the kernel when the process ends, however it ends: no stale locks.
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Acquired;
  } else if (errno == EWOULDBLOCK) {
    state_ = State::HeldElsewhere;
  }
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace tavrello::shell::gtk
