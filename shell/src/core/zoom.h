#pragma once
// Page zoom as the desktop browsers do it: fixed steps for Ctrl+= and Ctrl+-,
// Ctrl+0 back to 100 %, and the level kept between launches in a small file.

#include <optional>
#include <string>
#include <string_view>

namespace tavrello::shell {

enum class ZoomChange { In, Out, Reset };

inline constexpr double kDefaultZoom = 1.0;

// The step after `current` (a level between two steps moves to the next one
// in that direction); at either end the level stays.
double next_zoom(double current, ZoomChange change);

// The remembered level; anything unreadable or off the steps' range gives no
// level, so a damaged file means 100 % rather than an unusable window.
std::optional<double> parse_zoom(std::string_view text);
std::string format_zoom(double level);

}  // namespace tavrello::shell
