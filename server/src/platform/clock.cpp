#include "platform/clock.hpp"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace tavrello::platform {

std::int64_t unixSecondsNow() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string utcTimestamp(std::int64_t unix_seconds) {
  const std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

namespace {

// The API tests need the books' "today" to move (post-dated vouchers fall
// due when their date arrives). A test server may fix it with
// TAVRELLO_TEST_TODAY=YYYY-MM-DD, honoured only together with the test
// routes (TAVRELLO_TEST_ROUTES=1), so a normal installation always reads the
// real clock.
std::optional<std::string> testToday() {
  const char* routes = std::getenv("TAVRELLO_TEST_ROUTES");
  const char* today = std::getenv("TAVRELLO_TEST_TODAY");
  if (routes == nullptr || std::string(routes) != "1" || today == nullptr || std::string(today).size() != 10) {
    return std::nullopt;
  }
  return std::string(today);
}

}  // namespace

std::string localDateToday() {
  static const std::optional<std::string> fixed = testToday();
  if (fixed) return *fixed;
  const std::time_t t = std::time(nullptr);
  std::tm parts{};
  localtime_r(&t, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

std::string compactUtcStamp(std::int64_t unix_seconds) {
  const std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

}  // namespace tavrello::platform
