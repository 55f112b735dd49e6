#pragma once

#include <chrono>
#include <functional>
#include <sys/types.h>

namespace tavrello::platform {

// Signals that ask the server to stop: SIGTERM, SIGINT, SIGHUP. They are
// blocked in every thread and collected synchronously by waitForStop, so no
// work happens inside a signal handler. Call this first thing in main,
// before any thread starts, so all threads inherit the mask. Also ignores
// SIGPIPE: a client hanging up mid-answer must not end the server.
void blockStopSignals();

// The server must not outlive the desktop shell that started it. The kernel
// sends SIGTERM when the parent dies (PR_SET_PDEATHSIG); because that only
// covers deaths after the call, the parent's pid is also remembered and
// compared on every tick of waitForStop.
class ParentWatch {
 public:
  ParentWatch();  // arms PR_SET_PDEATHSIG and remembers the current parent
  bool parentGone() const;

 private:
  pid_t parent_at_start_;
};

enum class StopReason { Signal, ParentGone, ServerEnded };

struct StopEvent {
  StopReason reason;
  int signal_number = 0;
};

// Blocks until a stop signal arrives, the parent is gone, or
// `still_serving` returns false. Checks the latter two every `tick`.
StopEvent waitForStop(const ParentWatch& parent, const std::function<bool()>& still_serving,
                      std::chrono::milliseconds tick);

}  // namespace tavrello::platform
