#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "domain/calendar.hpp"

namespace tavrello::domain {

// When a batch expires. Invoice lines carry the expiry month ("2025-04", as
// the month field writes it): the goods may be sold through that month, so
// the batch expires at its last day. A full date is taken as it is.
// Absent for anything else.
std::optional<Date> batchExpiryDay(std::string_view text);

// Whole days from `today` to `expiry`; negative once it has passed (0: it
// expires today).
std::int64_t daysLeft(const Date& today, const Date& expiry);

}  // namespace tavrello::domain
