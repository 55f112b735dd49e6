#pragma once
// Keeps a second copy of the shell from running for the same user.

#include <string>

namespace tavrello::shell::gtk {

class InstanceLock {
 public:
  enum class State {
    Acquired,       // this copy is the one that runs
    HeldElsewhere,  // another copy holds the lock
    Unavailable,    // the lock file could not be made; run anyway rather than refuse to start
  };

  explicit InstanceLock(const std::string& path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
};

}  // namespace tavrello::shell::gtk
