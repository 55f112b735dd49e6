#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrello::domain {

// The stock summary's lines and how they total by item group and by
// category. The screen totals its quantities by the same rules
// (testdata/stock_views.json holds the cases both sides' tests read).

struct StockFiguresLine {
  std::int64_t opening_qty_milli = 0;
  std::int64_t inward_qty_milli = 0;
  std::int64_t outward_qty_milli = 0;
  std::int64_t closing_qty_milli = 0;
  std::int64_t opening_paise = 0;
  std::int64_t closing_paise = 0;

  void add(const StockFiguresLine& other);
};

struct StockSummaryLine {
  std::string item_group;     // empty: "Primary"
  std::string item_category;  // names joined by commas; empty: "Uncategorized"
  StockFiguresLine figures;
};

struct StockTotalRow {
  std::string name;
  StockFiguresLine figures;
};

// The category names of an item's category text: split at commas, each
// trimmed, empty ones dropped; "Uncategorized" when none is left.
std::vector<std::string> categoryNames(const std::string& item_category);

// Totals by group ("Primary" for none) and by category (an item counts in
// every category it names), sorted by name.
std::vector<StockTotalRow> totalsByGroup(const std::vector<StockSummaryLine>& lines);
std::vector<StockTotalRow> totalsByCategory(const std::vector<StockSummaryLine>& lines);

}  // namespace tavrello::domain
