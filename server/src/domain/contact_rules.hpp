#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrello::domain {

// An Indian mobile number as WhatsApp addresses it: "91" and the ten
// digits ("919876543210"). Accepts the ten digits alone, with a leading 0,
// with 91 or +91 in front, and blanks, dashes, dots or brackets between.
// Absent for anything else (landlines, short numbers, letters, numbers of
// other countries, ten digits not starting 6-9).
std::optional<std::string> indianMobileForWhatsApp(std::string_view typed);

// The address trimmed when `typed` is exactly one plain e-mail address
// (local@domain.tld): no display name, list, comment, blank or control
// character, so it cannot add recipients or header lines.
std::optional<std::string> singleMailAddress(std::string_view typed);

// A JPEG picture sent as a data address ("data:image/jpeg;base64,...").
enum class JpegDataProblem { None, NotJpegDataAddress, BadBase64, NotJpeg, TooLarge };
struct JpegData {
  JpegDataProblem problem = JpegDataProblem::None;
  std::string bytes;  // the decoded picture when problem is None
};
// `max_bytes` bounds the decoded picture.
JpegData decodeJpegDataAddress(std::string_view address, std::size_t max_bytes);

}  // namespace tavrello::domain
