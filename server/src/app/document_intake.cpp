/*
 * Turns an uploaded file into text. readUploadedDocument reads the whole file within a byte limit
 * and tells its kind from the bytes. It then refuses pictures and PDFs before decoding when a
 * size, pixel or page limit is passed. A PDF gives its text layer, or recognised text when that
 * layer has too few letters. Photos go to recognition, and text passes as CSV only when the rules
 * accept it. DocumentRefused from the platform readers becomes an input refusal.
 */
#include "app/document_intake.hpp"

#include <cctype>
#include <fstream>
#include <iterator>

#include "app/user_error.hpp"

namespace tavrello::app {
namespace {

using domain::UploadKind;

std::string readAll(const std::filesystem::path& file, std::uintmax_t max_bytes) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) refuseInput("The uploaded file could not be read.");
  if (size == 0) refuseInput("The uploaded file is empty.");
  if (size > max_bytes) {
    // The limit is shown in whole megabytes: the default 20 × 1024 × 1024 bytes reads as "20 MB".
    refuseInput("The file is too large: at most " + std::to_string(max_bytes / (1024 * 1024)) + " MB are read.");
  }
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void requirePixelLimit(const std::optional<domain::ImageSize>& size, const IntakeRules& rules) {
  if (!size) refuseInput("The picture is damaged: its size cannot be read.");
  if (size->pixels() > rules.limits.max_pixels) {
    refuseInput("The picture is too large (" + std::to_string(size->width) + " x " + std::to_string(size->height) +
                " pixels); a photo of up to " + std::to_string(rules.limits.max_pixels / 1'000'000) +
                " megapixels is read.");
  }
}

bool hasWords(const std::string& text) {
  std::size_t letters = 0;
  for (const char c : text) letters += std::isalnum(static_cast<unsigned char>(c)) ? 1 : 0;
  // A PDF counts as having a text layer when at least 20 ASCII letters or digits appear anywhere
  // in its page texts.
  return letters >= 20;
}

DocumentText readPdf(const std::string& bytes, const IntakeRules& rules) {
  // Pages are counted before any is read: a file of ten thousand pages is
  // refused, not worked through.
  const int pages = platform::pdfPageCount(bytes);
  if (pages > rules.limits.max_pages) {
    refuseInput("The PDF has " + std::to_string(pages) + " pages; at most " + std::to_string(rules.limits.max_pages) +
                " are read.");
  }
  std::string text;
  // Each page's text ends with a newline, so the pages stay apart.
  for (const auto& page : platform::pdfPageTexts(bytes, rules.limits)) text += page + "\n";
  if (hasWords(text)) return {UploadKind::Pdf, "pdf_text", text};
  // A scan saved as PDF: its pages are pictures.
  return {UploadKind::Pdf, "ocr", platform::recognisePdfPages(bytes, rules.limits)};
}

}  // namespace

DocumentText readUploadedDocument(const std::filesystem::path& file, const IntakeRules& rules) {
  const auto bytes = readAll(file, rules.max_bytes);
  const auto kind = domain::sniffUploadKind(bytes);
  // This gate comes before the kind switch, so an unrecognised file in an installation without
  // document reading gets the Unavailable message, not the wrong-kind one.
  if (!platform::documentReadingAvailable() && kind != UploadKind::Text) {
    throw UserError(UserError::Kind::Unavailable, "Reading PDFs and photos is not available in this installation.");
  }
  try {
    switch (kind) {
      case UploadKind::Pdf:
        return readPdf(bytes, rules);
      case UploadKind::Png:
        // Picture dimensions come from the file header, so an oversized photo is refused before
        // recognition decodes it.
        requirePixelLimit(domain::pngSize(bytes), rules);
        return {kind, "ocr", platform::recogniseImage(bytes, rules.limits)};
      case UploadKind::Jpeg:
        requirePixelLimit(domain::jpegSize(bytes), rules);
        return {kind, "ocr", platform::recogniseImage(bytes, rules.limits)};
      case UploadKind::Text:
        if (rules.accept_text) return {kind, "csv", bytes};
        // Text that the rules do not accept falls through to the wrong-kind refusal below.
        break;
      case UploadKind::Unknown:
        break;
    }
  } catch (const platform::DocumentRefused& refused) {
    refuseInput(refused.what());
  }
  // Reached for Unknown files and for text that the rules do not accept; the message lists CSV
  // only when it would be accepted.
  refuseInput(rules.accept_text ? "This file is not a PDF, a JPG or PNG photo, or a CSV statement."
                                : "This file is not a PDF or a JPG or PNG photo.");
}

}  // namespace tavrello::app
