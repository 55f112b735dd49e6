#pragma once

#include <string_view>

namespace tavrello::platform {

// One line per event on stderr. The shell drains the server's output, and a
// person starting the server by hand sees it directly; there is no log file.
// Callers must never pass secrets (tokens, keys, passwords) to these.
void logInfo(std::string_view message);
void logWarning(std::string_view message);
void logError(std::string_view message);

}  // namespace tavrello::platform
