/*
 * Checks a folder path sent by a client, using only its text, and rebuilds it from its segments.
 * Quick refusals of the whole string come first. The path is then split on '/', with empty and "."
 * segments dropped and ".." refused. The first remaining segment is compared with the system
 * roots. The result is the kept segments joined with single slashes, or the reason for refusal as
 * a message for the user.
 */
#include "domain/client_path.hpp"

#include <array>
#include <vector>

namespace tavrello::domain {
namespace {

constexpr std::size_t kMaxPathLength = 4096;

}  // namespace

std::variant<std::string, PathRefusal> checkClientFolderPath(std::string_view text) {
  if (text.empty()) return PathRefusal{"Please choose a folder."};
  if (text.size() > kMaxPathLength) return PathRefusal{"This folder path is too long."};
  if (text.find('\0') != std::string_view::npos) return PathRefusal{"This folder path is not valid."};
  // This test runs before the backslash test, so "\\\\host\\share" gets the network message rather
  // than the backslash one.
  if (text.starts_with("//") || text.starts_with("\\\\")) {
    return PathRefusal{"Network folders cannot be used. Please choose a folder on this computer."};
  }
  if (text.find('\\') != std::string_view::npos) {
    return PathRefusal{"Folder paths are written with '/' on this computer, for example /home/asha/TavrelloData."};
  }
  if (text.front() != '/') {
    return PathRefusal{"Please give the full folder path, starting with '/'."};
  }

  // Starts after the leading '/', which the check above guarantees.
  std::vector<std::string_view> segments;
  std::string_view rest = text.substr(1);
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    // Doubled and trailing slashes give empty segments, so "/home//asha/./Data/" keeps home, asha
    // and Data.
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") return PathRefusal{"Folder paths may not contain '..'."};
    segments.push_back(segment);
  }
  // Only the first segment is compared, after "." and empty segments are dropped, so "/./proc" is
  // refused while "/home/proc" and "/devices" pass.
  static constexpr std::array<std::string_view, 3> kSystemFolders = {"dev", "proc", "sys"};
  if (!segments.empty()) {
    for (const auto system : kSystemFolders) {
      if (segments.front() == system) return PathRefusal{"System folders cannot be used for data."};
    }
  }
  std::string normalised;
  for (const auto segment : segments) {
    normalised += '/';
    normalised += segment;
  }
  // A path made only of slashes and dots, such as "/./", comes back as the root "/".
  return normalised.empty() ? std::string("/") : normalised;
}

}  // namespace tavrello::domain
