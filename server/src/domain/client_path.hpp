#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace tavrello::domain {

// Folder paths sent by a client (the data path, folder browsing) are
// checked as text before any file call is made with them.

struct PathRefusal {
  std::string message;  // for the user
};

// The path normalised ("/home/asha/Data", no trailing '/', "." segments
// dropped), or why it is refused: empty, not absolute, holding NUL or a
// backslash, a ".." segment, a network path ("//host/share",
// "\\host\share"), or inside /dev, /proc or /sys.
std::variant<std::string, PathRefusal> checkClientFolderPath(std::string_view text);

}  // namespace tavrello::domain
