/*
 * Zoom levels move along a fixed table of steps. next_zoom walks that table in the requested
 * direction, and parse_zoom and format_zoom read and write the saved level as text.
 */
#include "core/zoom.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tavrello::shell {
namespace {

constexpr std::array kSteps{0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
// Levels read back from text are compared with a little slack.
constexpr double kSlack = 0.001;

}  // namespace

double next_zoom(double current, ZoomChange change) {
  if (change == ZoomChange::Reset) return kDefaultZoom;
  if (change == ZoomChange::In) {
    for (double step : kSteps) {
      // The slack keeps a level read back as 0.67 from stepping to itself. From 1.0 or from 1.05,
      // In gives 1.1.
      if (step > current + kSlack) return step;
    }
    return kSteps.back();
  }
  for (auto step = kSteps.rbegin(); step != kSteps.rend(); ++step) {
    if (*step < current - kSlack) return *step;
  }
  // At or below 0.5, Out stays at 0.5, just as In stays at 3.0.
  return kSteps.front();
}

std::optional<double> parse_zoom(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  double level = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  // The whole trimmed text must be one finite number, so "1.25x" or "nan" give nullopt.
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(level)) return std::nullopt;
  if (level < kSteps.front() - kSlack || level > kSteps.back() + kSlack) return std::nullopt;
  return level;
}

std::string format_zoom(double level) {
  char text[32];
  // "%.2f" writes 0.67 as "0.67" and 1.0 as "1.00", both of which parse_zoom reads back.
  std::snprintf(text, sizeof text, "%.2f", level);
  return text;
}

}  // namespace tavrello::shell
