#pragma once

// Documents the scanner tests make for themselves: PDFs written object by
// object (with a text layer, or with very many pages), a PNG header that
// promises an enormous picture, and a bill rendered to a photo-like PNG by
// ImageMagick.

#include <filesystem>
#include <string>
#include <vector>

namespace scan_fixtures {

// A one-page A4 PDF with `lines` as its text layer (Courier, one per line).
std::string textPdf(const std::vector<std::string>& lines);

// A one-page PDF whose page is only a picture: `gray` holds `width` x
// `height` 8-bit grey pixels, drawn over an A4 page (a scanned bill).
std::string picturePdf(const std::string& gray, int width, int height);

// The 8-bit grey pixels of a picture file, by ImageMagick; empty when it fails.
std::string grayPixels(const std::filesystem::path& picture);

// A PDF of `pages` empty pages.
std::string manyPagePdf(int pages);

// A PNG whose header says `width` x `height` and whose data is a small
// deflate stream of zeros that would unpack to that size.
std::string bombPng(std::uint32_t width, std::uint32_t height);

// Renders `lines` in a monospaced font to a white A4-sized PNG at
// `path` with ImageMagick's convert; false when it fails.
bool renderTextPng(const std::vector<std::string>& lines, const std::filesystem::path& path);

}  // namespace scan_fixtures
