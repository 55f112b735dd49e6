#include "platform/log.hpp"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/clock.hpp"

namespace tavrello::platform {
namespace {

std::mutex& logMutex() {
  static std::mutex mutex;
  return mutex;
}

void writeLine(std::string_view level, std::string_view message) {
  // Keep each event on one line so a reader can grep it; control characters
  // from outside input (paths, names) must not forge extra lines.
  std::string line = utcTimestamp(unixSecondsNow());
  line += " tavrello-server ";
  line += level;
  line += ": ";
  for (char c : message) {
    const auto u = static_cast<unsigned char>(c);
    line += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  line += '\n';
  std::lock_guard lock(logMutex());
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void logInfo(std::string_view message) { writeLine("info", message); }
void logWarning(std::string_view message) { writeLine("warning", message); }
void logError(std::string_view message) { writeLine("error", message); }

}  // namespace tavrello::platform
