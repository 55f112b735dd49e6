#pragma once
// File names for what the page downloads (CSV exports, return files, Tally XML).

#include <functional>
#include <string>
#include <string_view>

namespace tavrello::shell {

// A plain file name from the name the page suggested: path separators become '_' (a name
// like "MSME_Form_1_15/8/2024.csv" must not reach into folders), control characters are
// dropped, blanks and dots at the ends trimmed, and the result is at most 200 bytes with
// its extension kept. "download" when nothing usable is left.
std::string safe_download_name(std::string_view suggested);

// The first of "dir/name.ext", "dir/name (1).ext", "dir/name (2).ext", ... for which
// `exists` is false, so a second export never overwrites the first.
std::string unique_download_path(std::string_view dir, std::string_view name,
                                 const std::function<bool(const std::string&)>& exists);

}  // namespace tavrello::shell
