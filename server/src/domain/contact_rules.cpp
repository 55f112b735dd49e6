/*
 * Checks contact details typed by a user and turns each into one fixed form: a WhatsApp-style
 * Indian mobile number, a single mail address, or the bytes of a JPEG picture sent inline. Each
 * check returns either the whole clean value or nothing, or a problem code for the picture, and
 * never a partly cleaned value. The picture is decoded with the private base64 decoder only after
 * an estimate from the text length passes. Its size is checked again after decoding, followed by
 * its first bytes.
 */
#include "domain/contact_rules.hpp"

#include <array>
#include <cctype>

namespace tavrello::domain {
namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The standard base64 alphabet in order; -1 makes the decoder refuse the whole text.
int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard base64 with optional padding; absent on any other character.
std::optional<std::string> decodeBase64(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // One leftover character carries only 6 bits, less than a byte, so that length cannot be base64;
  // two or three leftover characters give one or two bytes.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  unsigned buffer = 0;
  int bits = 0;
  for (const char c : text) {
    const int value = base64Value(c);
    if (value < 0) return std::nullopt;
    // Only the low bits of the buffer are read. After each byte is written out, fewer than 8
    // unread bits remain, so the bits shifted out at the top never matter.
    buffer = (buffer << 6) | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> indianMobileForWhatsApp(std::string_view typed) {
  std::string digits;
  bool plus_seen = false;
  for (const char c : trim(typed)) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits.push_back(c);
    } else if (c == '+' && digits.empty() && !plus_seen) {
      // A plus counts only before any digit and only once: "+91 98765 43210" is read, while
      // "98+765" is refused.
      plus_seen = true;
    } else if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')') {
      // Any character other than digits, the one plus and the listed separators refuses the
      // number, so letters or a slash make it absent.
      return std::nullopt;
    }
  }
  // A plus means a country code, and only 91 is accepted.
  if (plus_seen && !digits.starts_with("91")) return std::nullopt;
  if (digits.size() == 12 && digits.starts_with("91")) {
    digits.erase(0, 2);
  } else if (digits.size() == 11 && digits.front() == '0' && !plus_seen) {
    // "09876543210" loses its 0. "+09876543210" never gets here, because the plus needs 91 at the
    // front.
    digits.erase(0, 1);
  } else if (digits.size() != 10 || plus_seen) {
    // Ten digits are accepted only without a plus; "+9876543210" is refused because its digits
    // start "98", not "91".
    return std::nullopt;
  }
  // Numbers starting 0 to 5 are refused: "5876543210" is absent, "6876543210" becomes
  // "916876543210".
  if (digits.front() < '6') return std::nullopt;
  return "91" + digits;
}

std::optional<std::string> singleMailAddress(std::string_view typed) {
  const std::string_view address = trim(typed);
  // 254 characters in all and 64 before the '@' are the usual limits on mail addresses.
  if (address.empty() || address.size() > 254) return std::nullopt;
  const auto at = address.find('@');
  if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const auto local = address.substr(0, at);
  const auto domain = address.substr(at + 1);
  if (local.size() > 64) return std::nullopt;
  static constexpr std::string_view kLocalSymbols = "!#$%&'*+-/=?^_`{|}~.";
  for (const char c : local) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && kLocalSymbols.find(c) == std::string_view::npos) {
      return std::nullopt;
    }
  }
  // The local part may not start or end with a dot or hold two dots in a row.
  if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) return std::nullopt;
  // The domain: dot-separated labels of letters, digits and inner dashes,
  // with at least two labels.
  if (domain.find('.') == std::string_view::npos) return std::nullopt;
  std::size_t start = 0;
  while (start <= domain.size()) {
    const auto end = std::min(domain.find('.', start), domain.size());
    const auto label = domain.substr(start, end - start);
    // Each label must be 1 to 63 characters and may not start or end with '-'.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return std::nullopt;
    for (const char c : label) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return std::nullopt;
    }
    start = end + 1;
  }
  return std::string(address);
}

JpegData decodeJpegDataAddress(std::string_view address, std::size_t max_bytes) {
  // Both spellings of the JPEG media type are accepted; the comparison is case-sensitive.
  static constexpr std::array<std::string_view, 2> kPrefixes = {"data:image/jpeg;base64,", "data:image/jpg;base64,"};
  std::string_view payload;
  bool matched = false;
  for (const auto prefix : kPrefixes) {
    if (address.starts_with(prefix)) {
      payload = address.substr(prefix.size());
      matched = true;
      break;
    }
  }
  if (!matched || payload.empty()) return {JpegDataProblem::NotJpegDataAddress, {}};
  // Decoded size is about three quarters of the text; refuse early.
  if (payload.size() / 4 * 3 > max_bytes + 3) return {JpegDataProblem::TooLarge, {}};
  // The estimate above leaves three bytes of slack: with max_bytes 3000, a payload of 4004
  // characters (estimate 3003) is decoded, while 4008 (estimate 3006) is refused without decoding.
  auto bytes = decodeBase64(payload);
  if (!bytes) return {JpegDataProblem::BadBase64, {}};
  // The exact size check after decoding, since the estimate is only approximate.
  if (bytes->size() > max_bytes) return {JpegDataProblem::TooLarge, {}};
  // Every JPEG file starts with the start-of-image marker FF D8 FF.
  if (bytes->size() < 4 || static_cast<unsigned char>((*bytes)[0]) != 0xFF ||
      static_cast<unsigned char>((*bytes)[1]) != 0xD8 || static_cast<unsigned char>((*bytes)[2]) != 0xFF) {
    // Fewer than four bytes are refused even when they begin with the marker.
    return {JpegDataProblem::NotJpeg, {}};
  }
  return {JpegDataProblem::None, std::move(*bytes)};
}

}  // namespace tavrello::domain
