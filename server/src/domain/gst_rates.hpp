#pragma once

// The GST rates the law knows, each with the day it came into force, so a
// document can only carry a rate that existed on its date (the 40 % rate
// exists from 22 September 2025). Rates are in hundredths of a percent
// (1800 = 18 %), the scale the voucher lines keep.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrello::domain::gst {

// Whether `rate_centi` is a GST rate on some day: masters (items, ledgers)
// are not dated, so they may carry any rate of the list; a document using
// them is checked against its own date.
bool isKnownGstRate(std::int64_t rate_centi);

// Whether `rate_centi` is in force on `date` (YYYY-MM-DD).
bool isGstRateInForce(std::int64_t rate_centi, std::string_view date);

// The list as people read it: "0, 0.1, 0.25, 3, 5, 12, 18, 28 or 40".
std::string knownGstRatesText();

// Why a document dated `date` cannot carry `rate_centi`, or nothing when it
// can: "40 % applies only from 22-09-2025" or "17 % is not a GST rate".
std::optional<std::string> gstRateProblem(std::int64_t rate_centi, std::string_view date);

// A rate in percent as typed or stored (18, 0.25) in hundredths of a
// percent; absent when it does not fall on a hundredth.
std::optional<std::int64_t> rateCentiOfPercent(double percent);

}  // namespace tavrello::domain::gst
