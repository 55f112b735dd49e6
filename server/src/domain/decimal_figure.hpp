#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrello::domain {

// A figure of an entry screen (quantity, rate, discount or GST percent, an
// amount) read the way the screen reads it: from its decimal text, exactly,
// to six decimals, the seventh rounding half away from zero. The value is
// held in millionths ("micro" units): 33.333 -> 33'333'000.
//
// Text: blanks around, optional sign, digits with an optional '.', an
// optional exponent ("1.5", "-.5", "12.", "1e3"). A JSON number is first
// written in its shortest round-trip form, which is the text the screen
// sent (JavaScript writes numbers the same way).

inline constexpr std::int64_t kMicroPerUnit = 1'000'000;
// Figures at or beyond a million crore (1e12) are refused as unreadable.
inline constexpr std::int64_t kMaxFigureMicro = 1'000'000'000'000LL * kMicroPerUnit;

// Absent when the text is not such a number or is out of range.
std::optional<std::int64_t> decimalTextToMicro(std::string_view text);
std::optional<std::int64_t> numberToMicro(double value);

// Rupees in micro units to paise, rounded half away from zero.
std::int64_t microRupeesToPaise(std::int64_t micro);

}  // namespace tavrello::domain
