#include "domain/upload_kind.hpp"

namespace tavrello::domain {
namespace {

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
         std::uint32_t{static_cast<unsigned char>(bytes[at + 3])};
}

std::uint32_t bigEndian16(std::string_view bytes, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

// Plain text as a statement export writes it: UTF-8 (with or without a
// byte-order mark), no NUL and almost no control characters besides line
// ends and tabs. Only the start is looked at.
bool looksLikeText(std::string_view bytes) {
  if (bytes.empty()) return false;
  const auto sample = bytes.substr(0, 64 * 1024);
  std::size_t odd = 0;
  for (const char c : sample) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) return false;
    if (byte < 0x20 && c != '\n' && c != '\r' && c != '\t') ++odd;
  }
  return odd * 100 <= sample.size();
}

}  // namespace

UploadKind sniffUploadKind(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return UploadKind::Png;
  if (bytes.starts_with("\xff\xd8\xff")) return UploadKind::Jpeg;
  // Archives, office files and programs are never statements or bills,
  // whatever they carry inside.
  if (bytes.starts_with("PK") || bytes.starts_with("\x1f\x8b") || bytes.starts_with("MZ") ||
      bytes.starts_with("\x7f" "ELF")) {
    return UploadKind::Unknown;
  }
  // A PDF may carry a few bytes of junk before its header; readers accept
  // the header within the first kilobyte.
  if (bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos) return UploadKind::Pdf;
  return looksLikeText(bytes) ? UploadKind::Text : UploadKind::Unknown;
}

std::optional<ImageSize> pngSize(std::string_view bytes) {
  // Signature (8), then the IHDR chunk: length (4), "IHDR" (4), width, height.
  if (bytes.size() < 24 || !bytes.starts_with("\x89PNG\r\n\x1a\n") || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  ImageSize size{bigEndian32(bytes, 16), bigEndian32(bytes, 20)};
  if (size.width == 0 || size.height == 0) return std::nullopt;
  return size;
}

std::optional<ImageSize> jpegSize(std::string_view bytes) {
  if (!bytes.starts_with("\xff\xd8")) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) != 0xff) return std::nullopt;
    const auto marker = static_cast<unsigned char>(bytes[at + 1]);
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
      at += 2;
      continue;
    }
    if (marker == 0xd9 || marker == 0xda) return std::nullopt;  // end or scan before any frame header
    const auto length = bigEndian16(bytes, at + 2);
    if (length < 2) return std::nullopt;
    // Start-of-frame markers (baseline, progressive, lossless...), not the
    // Huffman (C4), arithmetic (CC) or JPEG-extension (C8) tables.
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      if (at + 9 > bytes.size()) return std::nullopt;
      ImageSize size{bigEndian16(bytes, at + 7), bigEndian16(bytes, at + 5)};
      if (size.width == 0 || size.height == 0) return std::nullopt;
      return size;
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace tavrello::domain
