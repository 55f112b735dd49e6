#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrello::domain {

// Failed logins and recovery-PIN attempts are limited per company and user
// name, so a password cannot be guessed at machine speed. Attempts refused
// by the throttle itself are not failures: only real guesses count.
struct ThrottleRule {
  int max_failures = 10;
  std::int64_t window_seconds = 15 * 60;
};

// Seconds until the next attempt may be made (0: now), given the times of
// earlier failures in any order.
std::int64_t secondsUntilNextAttempt(std::vector<std::int64_t> failure_times, std::int64_t now,
                                     const ThrottleRule& rule = {});

// The key failures are counted under: the user name in lower case (ASCII),
// the same folding the user table's unique names use.
std::string throttleKey(std::string_view user_name);

}  // namespace tavrello::domain
