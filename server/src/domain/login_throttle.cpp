#include "domain/login_throttle.hpp"

#include <algorithm>
#include <functional>

namespace tavrello::domain {

std::int64_t secondsUntilNextAttempt(std::vector<std::int64_t> failure_times, std::int64_t now,
                                     const ThrottleRule& rule) {
  std::erase_if(failure_times, [&](std::int64_t t) { return t <= now - rule.window_seconds; });
  if (static_cast<int>(failure_times.size()) < rule.max_failures) return 0;
  // The attempt is allowed again once fewer than max_failures remain in the
  // window, i.e. when the max_failures-th most recent one drops out.
  std::sort(failure_times.begin(), failure_times.end(), std::greater<>());
  const std::int64_t leaves_window = failure_times[static_cast<std::size_t>(rule.max_failures) - 1] + rule.window_seconds;
  return std::max<std::int64_t>(1, leaves_window - now);
}

std::string throttleKey(std::string_view user_name) {
  std::string key(user_name);
  for (auto& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace tavrello::domain
