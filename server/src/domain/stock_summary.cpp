/*
 * Adds up items' stock figures by item group and by category, each category listing being split on
 * commas. Every figure, quantities and values, is summed through StockFiguresLine::add. The rows
 * come back ordered by name because the totals are kept in a std::map.
 */
#include "domain/stock_summary.hpp"

#include <map>

namespace tavrello::domain {
namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  // Both ends are inclusive positions, hence the plus one.
  return text.substr(first, last - first + 1);
}

std::vector<StockTotalRow> rowsOf(const std::map<std::string, StockFiguresLine>& totals) {
  std::vector<StockTotalRow> rows;
  rows.reserve(totals.size());
  for (const auto& [name, figures] : totals) rows.push_back({name, figures});
  return rows;
}

}  // namespace

void StockFiguresLine::add(const StockFiguresLine& other) {
  opening_qty_milli += other.opening_qty_milli;
  inward_qty_milli += other.inward_qty_milli;
  outward_qty_milli += other.outward_qty_milli;
  closing_qty_milli += other.closing_qty_milli;
  opening_paise += other.opening_paise;
  closing_paise += other.closing_paise;
}

std::vector<std::string> categoryNames(const std::string& item_category) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // The `<=` also handles the piece after a trailing comma. The loop ends when `start` passes the
  // end, so an empty text still yields one empty piece.
  while (start <= item_category.size()) {
    const auto comma = item_category.find(',', start);
    const auto end = comma == std::string::npos ? item_category.size() : comma;
    auto name = trimmed(item_category.substr(start, end - start));
    // Blank pieces are dropped. Example: "Oils, , Spices" gives Oils and Spices, and a text with
    // no names gives Uncategorized.
    if (!name.empty()) names.push_back(std::move(name));
    start = end + 1;
  }
  if (names.empty()) names.push_back("Uncategorized");
  return names;
}

std::vector<StockTotalRow> totalsByGroup(const std::vector<StockSummaryLine>& lines) {
  std::map<std::string, StockFiguresLine> totals;
  // Items without a group are totalled under "Primary".
  for (const auto& line : lines) totals[line.item_group.empty() ? "Primary" : line.item_group].add(line.figures);
  return rowsOf(totals);
}

std::vector<StockTotalRow> totalsByCategory(const std::vector<StockSummaryLine>& lines) {
  std::map<std::string, StockFiguresLine> totals;
  for (const auto& line : lines) {
    // An item in several categories is added to each, so the category totals can add up to more
    // than all items.
    for (const auto& name : categoryNames(line.item_category)) totals[name].add(line.figures);
  }
  return rowsOf(totals);
}

}  // namespace tavrello::domain
