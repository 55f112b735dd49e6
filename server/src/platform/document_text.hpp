#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavrello::platform {

// The text of scanned documents, read offline on this machine: a PDF's own
// text layer, and character recognition (English and Hindi) of photos and
// of PDF pages that are pictures. Only this header is seen by the rest of
// the server; the libraries behind it (poppler, tesseract, leptonica) are
// the implementation's, so another platform can provide or stub it.

struct ReadingLimits {
  std::uint64_t max_pixels = 40'000'000;  // a 40-megapixel photo, or a page rendered for recognition
  int max_pages = 20;
  int render_dpi = 200;        // PDF pages without text, rendered for recognition
  int recognition_ms = 60'000;  // per document; the recogniser gives up after this
};

// A document the readers refuse (not a readable PDF, locked, too many
// pages, too large to decode); the message is for the user.
class DocumentRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether this build can read documents at all.
bool documentReadingAvailable();

// The PDF's page count, read without rendering or extracting anything.
int pdfPageCount(const std::string& bytes);

// The text layer of each page, laid out as printed (columns kept on their
// line); a page that is only a picture gives empty text. Throws
// DocumentRefused past `max_pages` pages.
std::vector<std::string> pdfPageTexts(const std::string& bytes, const ReadingLimits& limits);

// Recognises the text of PDF pages rendered as pictures (a scanned PDF).
std::string recognisePdfPages(const std::string& bytes, const ReadingLimits& limits);

// Recognises the text of a PNG or JPEG photo whose size the caller has
// already held to `max_pixels`.
std::string recogniseImage(const std::string& bytes, const ReadingLimits& limits);

}  // namespace tavrello::platform
