#pragma once

#include <cstdint>
#include <string>

namespace tavrello::platform {

// Seconds since 1970-01-01 UTC, the unit JSON Web Tokens use.
std::int64_t unixSecondsNow();

// "YYYY-MM-DDTHH:MM:SSZ" in UTC.
std::string utcTimestamp(std::int64_t unix_seconds);

// "YYYY-MM-DD" of the local calendar (the books' "today").
std::string localDateToday();

// "YYYYMMDDTHHMMSSZ" in UTC, for file names.
std::string compactUtcStamp(std::int64_t unix_seconds);

}  // namespace tavrello::platform
