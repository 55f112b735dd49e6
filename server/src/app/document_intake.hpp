#pragma once

#include <filesystem>
#include <string>

#include "domain/upload_kind.hpp"
#include "platform/document_text.hpp"

namespace tavrello::app {

// An uploaded bill or statement turned into text: its kind told from its
// content, its size, page count and picture size held to limits before
// anything decodes it, then the PDF's text layer, or character recognition
// where there is none. Every refusal is a UserError for the user.

struct DocumentText {
  domain::UploadKind kind = domain::UploadKind::Unknown;
  std::string source;  // "csv", "pdf_text", "ocr"
  std::string text;
};

struct IntakeRules {
  bool accept_text = false;  // a CSV statement
  std::uintmax_t max_bytes = 20u * 1024 * 1024;
  platform::ReadingLimits limits{};
};

DocumentText readUploadedDocument(const std::filesystem::path& file, const IntakeRules& rules);

}  // namespace tavrello::app
