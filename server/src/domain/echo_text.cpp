/*
 * Copies the input byte by byte, counting one character at each byte that does not continue a
 * UTF-8 sequence, so a cut always falls just before a lead byte.
 */
#include "domain/echo_text.hpp"

namespace tavrello::domain {
namespace {

bool isContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string echoed(std::string_view input, std::size_t max_characters) {
  std::string out;
  out.reserve(input.size() < 4 * max_characters ? input.size() : 4 * max_characters);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const auto c = static_cast<unsigned char>(input[i]);
    if (!isContinuationByte(c)) {
      // Checked only when the next character starts, so input of exactly max_characters characters
      // comes back whole and without the ellipsis.
      if (characters == max_characters) return out + "…";
      ++characters;
    }
    out.push_back(c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c));
  }
  return out;
}

}  // namespace tavrello::domain
