/*
 * Turns the tab-separated HSN/SAC table text into entries and finds the entry that best matches an
 * item name. Keywords and item names go through the same normalisation: lower case, one blank
 * between alphanumeric runs, and a blank at each end. A keyword match is then a plain search for "
 * keyword " in the name.
 */
#include "domain/hsn_table.hpp"

#include <cctype>
#include <charconv>

namespace tavrello::domain {
namespace {

// Always returns at least one part. Empty text gives one empty part, and a trailing separator
// gives a trailing empty part, which the blank-line check later skips.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  while (true) {
    const auto end = text.find(separator, begin);
    parts.push_back(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
    if (end == std::string_view::npos) return parts;
    begin = end + 1;
  }
}

std::string lowerWords(std::string_view text) {
  // Every run of non-alphanumerics becomes one blank, with blanks around the
  // whole, so " shirt " finds the word and not "tshirt".
  std::string out = " ";
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (out.back() != ' ') {
      out += ' ';
    }
  }
  if (out.back() != ' ') out += ' ';
  return out;
}

}  // namespace

std::vector<HsnEntry> parseHsnTable(std::string_view text, std::vector<int>* skipped_lines) {
  std::vector<HsnEntry> table;
  // Every physical line is counted from 1, comments and blanks included, so the skipped numbers
  // match the file.
  int line_no = 0;
  for (auto line : split(text, '\n')) {
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto fields = split(line, '\t');
    // -1 marks a wrong field count or an unreadable rate, since from_chars leaves rate unchanged
    // when it reads no number.
    double rate = -1;
    if (fields.size() == 4) {
      const auto rate_text = fields[2];
      std::from_chars(rate_text.data(), rate_text.data() + rate_text.size(), rate);
    }
    if (fields.size() != 4 || rate < 0 || fields[1].empty() || fields[0].empty()) {
      if (skipped_lines) skipped_lines->push_back(line_no);
      continue;
    }
    HsnEntry entry;
    for (auto keyword : split(fields[0], '|')) {
      auto words = lowerWords(keyword);
      // A keyword with no letters or digits normalises to a lone blank and is dropped. Stored
      // keywords lose their outer blanks, so "T-Shirt" is kept as "t shirt".
      if (words.size() > 2) entry.keywords.push_back(words.substr(1, words.size() - 2));
    }
    entry.code = std::string(fields[1]);
    entry.gst_rate = rate;
    entry.description = std::string(fields[3]);
    table.push_back(std::move(entry));
  }
  return table;
}

const HsnEntry* findHsn(const std::vector<HsnEntry>& table, std::string_view item_name) {
  const std::string name = lowerWords(item_name);
  const HsnEntry* best = nullptr;
  std::size_t best_hits = 0, best_length = 0;
  for (const auto& entry : table) {
    std::size_t hits = 0, length = 0;
    for (const auto& keyword : entry.keywords) {
      if (name.find(" " + keyword + " ") != std::string::npos) {
        ++hits;
        length += keyword.size();
      }
    }
    if (hits == 0) continue;
    // Total matched length decides first and the hit count only breaks ties. For "Cotton T Shirt",
    // an entry matching "cotton" and "shirt" (length 11) beats one matching "t shirt" (7). On a
    // full tie the earlier entry stays.
    if (length > best_length || (length == best_length && hits > best_hits)) {
      best = &entry;
      best_hits = hits;
      best_length = length;
    }
  }
  return best;
}

}  // namespace tavrello::domain
