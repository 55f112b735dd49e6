#include "platform/process_lifetime.hpp"

#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace tavrello::platform {
namespace {

sigset_t stopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

void blockStopSignals() {
  // A parent may hand down "ignore" for these (a shell does so for SIGINT
  // of background jobs); an ignored signal is dropped before sigtimedwait
  // could see it, so restore the default first. Blocked, the default
  // action never runs.
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal_number, SIG_DFL);
  const sigset_t set = stopSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

ParentWatch::ParentWatch() : parent_at_start_(::getppid()) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

bool ParentWatch::parentGone() const {
  // A parent that died before prctl took effect leaves us re-parented (to
  // init or a subreaper), so the pid changes.
  return ::getppid() != parent_at_start_;
}

StopEvent waitForStop(const ParentWatch& parent, const std::function<bool()>& still_serving,
                      std::chrono::milliseconds tick) {
  const sigset_t set = stopSignalSet();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(tick);
  const timespec timeout{static_cast<time_t>(seconds.count()),
                         static_cast<long>(std::chrono::nanoseconds(tick - seconds).count())};
  while (true) {
    if (parent.parentGone()) return {StopReason::ParentGone};
    if (!still_serving()) return {StopReason::ServerEnded};
    siginfo_t info{};
    const int signal_number = ::sigtimedwait(&set, &info, &timeout);
    if (signal_number > 0) return {StopReason::Signal, signal_number};
    // EAGAIN: the tick passed; EINTR: another signal; both mean look again.
  }
}

}  // namespace tavrello::platform
