#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrello::domain {

// What a user typed, fit to stand inside a message about it: at most
// `max_characters` characters (UTF-8 code points, never cut inside one),
// with "…" where it was cut, and line breaks and other control characters
// as blanks. A message names what was wrong; it must not carry a megabyte
// of input back to the page, nor break its lines where the user did.
inline constexpr std::size_t kEchoCharacters = 60;
std::string echoed(std::string_view input, std::size_t max_characters = kEchoCharacters);

}  // namespace tavrello::domain
