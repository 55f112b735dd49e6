#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tavrello::platform {

// Inflates one gzip member that must come out exactly `expected_size` bytes
// long; nullopt when the data is damaged or of another length.
std::optional<std::string> gunzip(const unsigned char* data, std::size_t size, std::size_t expected_size);

}  // namespace tavrello::platform
