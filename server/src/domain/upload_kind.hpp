#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrello::domain {

// What an uploaded file is, told from its first bytes only: the name and the
// declared type are the sender's word and are not trusted.
enum class UploadKind { Pdf, Png, Jpeg, Text, Unknown };

UploadKind sniffUploadKind(std::string_view bytes);

// Width and height of a PNG or JPEG, read from its header without decoding
// a pixel: the size is checked against the limits before any decoder runs,
// so a small file that would unpack to gigabytes is refused first.
struct ImageSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint64_t pixels() const { return std::uint64_t{width} * height; }
};
std::optional<ImageSize> pngSize(std::string_view bytes);
std::optional<ImageSize> jpegSize(std::string_view bytes);

}  // namespace tavrello::domain
