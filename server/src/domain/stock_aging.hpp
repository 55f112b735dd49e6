#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrello::domain {

// How old the stock on hand is. The stock of an item at a hub is a pile of
// inward layers (each day's receipts); outward quantities take from the
// oldest layer first (FIFO) or the newest (LIFO). What is left are the
// layers still in stock, each with the date it came in and its value at the
// cost it came in at.
//
// Days are the unit: a day's receipts form one layer and its issues are
// taken after them, so under LIFO a day's issues take that day's receipts
// first. Issues beyond every layer leave a shortfall (stock below zero) that
// the next receipts fill before they form a layer.

enum class LayerOrder { Fifo, Lifo };

// "FIFO" or "LIFO", in any case; absent for anything else.
std::optional<LayerOrder> layerOrderNamed(std::string_view name);
std::string_view layerOrderName(LayerOrder order);

// One day of an item's movements at one hub (openings are a day too).
struct AgingDay {
  std::string date;                // YYYY-MM-DD
  std::int64_t in_qty_milli = 0;   // received (>= 0)
  std::int64_t in_paise = 0;       // what the receipts cost
  std::int64_t out_qty_milli = 0;  // issued (>= 0)
};

struct StockLayer {
  std::string date;
  std::int64_t qty_milli = 0;
  std::int64_t paise = 0;

  friend bool operator==(const StockLayer&, const StockLayer&) = default;
};

struct LayeredStock {
  std::vector<StockLayer> layers;     // oldest first
  std::int64_t shortfall_milli = 0;   // issued beyond every layer, not yet refilled

  std::int64_t quantity() const;      // the layers less the shortfall
  std::int64_t value() const;         // the layers' value; a shortfall has none
};

// `days` in date order. A part taken from a layer takes its share of the
// layer's value, rounded half away from zero to the paisa, so the layers'
// values always add up to what came in less what went out.
LayeredStock layerStock(const std::vector<AgingDay>& days, LayerOrder order);

// The three ascending day limits a, b, c of the buckets 0-a, a+1-b, b+1-c
// and over c days.
struct AgeLimits {
  int first = 30;
  int second = 60;
  int third = 90;
};
// Absent unless 0 <= a < b < c <= 36500.
std::optional<AgeLimits> checkedAgeLimits(int first, int second, int third);

// 0..3: the bucket of stock that has lain `age_days` days (0 = came in on
// the day of the report).
int ageBucket(std::int64_t age_days, const AgeLimits& limits);

// The buckets' names: "0-30 Days", "31-60 Days", "61-90 Days",
// "> 90 Days (Dead)" for 30, 60 and 90.
std::array<std::string, 4> ageBucketLabels(const AgeLimits& limits);

struct AgedStock {
  std::array<std::int64_t, 4> qty_milli{};  // by bucket
  std::int64_t value_paise = 0;
  std::int64_t stock_milli = 0;  // the layers less any shortfall

  void add(const AgedStock& other);
};

// The layers in stock at the end of `as_on`, by age.
AgedStock ageLayers(const LayeredStock& stock, const std::string& as_on, const AgeLimits& limits);

}  // namespace tavrello::domain
