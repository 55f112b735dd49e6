#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrello::domain {

// A row of the built-in HSN/SAC table: words that name the goods or service,
// the code, the GST rate in percent and a description.
struct HsnEntry {
  std::vector<std::string> keywords;  // lower case
  std::string code;
  double gst_rate = 0;
  std::string description;
};

// Reads the table's text: one entry a line, tab-separated
// "keywords<TAB>code<TAB>rate<TAB>description", keywords separated by '|'.
// Lines starting with '#' and blank lines are skipped; malformed lines too
// (their numbers are returned in `skipped_lines` for the log).
std::vector<HsnEntry> parseHsnTable(std::string_view text, std::vector<int>* skipped_lines = nullptr);

// The entry that best matches an item name: the one with the most (and
// then the longest) keywords found as words of the name. Null when none
// matches.
const HsnEntry* findHsn(const std::vector<HsnEntry>& table, std::string_view item_name);

}  // namespace tavrello::domain
