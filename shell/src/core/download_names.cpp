#include "core/download_names.h"

#include <string>

namespace tavrello::shell {
namespace {

constexpr std::size_t kLongestName = 200;  // below every common file system's 255-byte limit
constexpr std::string_view kFallbackName = "download";
constexpr unsigned kMostCopies = 10000;

// Splits "report.csv" into ("report", ".csv"); a leading dot is part of the stem.
std::pair<std::string, std::string> split_extension(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {std::string(name), {}};
  return {std::string(name.substr(0, dot)), std::string(name.substr(dot))};
}

bool is_trimmed_at_ends(char c) { return c == ' ' || c == '.'; }

// Cuts `text` to at most `limit` bytes without splitting a UTF-8 sequence.
std::string cut_utf8(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

}  // namespace

std::string safe_download_name(std::string_view suggested) {
  std::string name;
  name.reserve(suggested.size());
  for (char c : suggested) {
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\') name.push_back('_');
    else if (u < 0x20 || u == 0x7f) continue;
    else name.push_back(c);
  }
  std::size_t first = 0;
  while (first < name.size() && is_trimmed_at_ends(name[first])) ++first;
  std::size_t last = name.size();
  while (last > first && is_trimmed_at_ends(name[last - 1])) --last;
  name = name.substr(first, last - first);
  if (name.empty()) return std::string(kFallbackName);

  if (name.size() > kLongestName) {
    auto [stem, ext] = split_extension(name);
    if (ext.size() > kLongestName / 2) ext.clear();
    name = cut_utf8(stem, kLongestName - ext.size()) + ext;
  }
  return name;
}

std::string unique_download_path(std::string_view dir, std::string_view name,
                                 const std::function<bool(const std::string&)>& exists) {
  std::string folder(dir);
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  std::string candidate = folder + std::string(name);
  if (!exists(candidate)) return candidate;

  auto [stem, ext] = split_extension(name);
  for (unsigned n = 1; n < kMostCopies; ++n) {
    candidate = folder + stem + " (" + std::to_string(n) + ")" + ext;
    if (!exists(candidate)) return candidate;
  }
  // A folder with this many copies is not worth searching further; the download is saved
  // without overwriting, so this name makes it fail visibly rather than replace a file.
  return candidate;
}

}  // namespace tavrello::shell
