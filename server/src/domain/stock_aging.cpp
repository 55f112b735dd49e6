/*
 * Replays an item's daily receipts and issues into cost layers under FIFO or LIFO, then sorts the
 * remaining layers into age buckets by their receipt dates. Days must come in date order: receive
 * then issue runs for each day. These two keep the LayeredStock's shortfall and layer values
 * consistent, so the quantity and value remain correct. The age limits, bucket labels and bucket
 * index share one set of inclusive bounds.
 */
#include "domain/stock_aging.hpp"

#include <algorithm>
#include <cctype>

#include "domain/calendar.hpp"
#include "domain/money.hpp"
#include "domain/report_rules.hpp"

namespace tavrello::domain {
namespace {

// The value of `part` of a layer: its share, rounded half away from zero.
std::int64_t shareOf(const StockLayer& layer, std::int64_t part) {
  // Taking a whole layer takes its exact value, so no rounding remainder is left behind in an
  // empty layer.
  if (part == layer.qty_milli) return layer.paise;
  // Example: a layer of 3000 milli worth 1000 paise gives up 1000 milli for 333 paise, leaving
  // 2000 milli worth 667.
  return divideRoundingHalfAwayFromZero(static_cast<__int128>(layer.paise) * part, layer.qty_milli);
}

void take(StockLayer& layer, std::int64_t part) {
  const auto value = shareOf(layer, part);
  layer.qty_milli -= part;
  layer.paise -= value;
}

void receive(LayeredStock& stock, const AgingDay& day) {
  StockLayer layer{day.date, day.in_qty_milli, day.in_paise};
  // A day without receipts forms no layer and refills no shortfall.
  if (layer.qty_milli <= 0) return;
  // The shortfall is filled first; the refilled part's share of the value goes with it and forms
  // no layer.
  const auto refill = std::min(stock.shortfall_milli, layer.qty_milli);
  if (refill > 0) {
    take(layer, refill);
    stock.shortfall_milli -= refill;
  }
  if (layer.qty_milli > 0) stock.layers.push_back(std::move(layer));
}

void issue(LayeredStock& stock, std::int64_t qty, LayerOrder order) {
  auto& layers = stock.layers;
  while (qty > 0 && !layers.empty()) {
    // Layers are oldest first, so FIFO takes from the front and LIFO from the back.
    auto& layer = order == LayerOrder::Fifo ? layers.front() : layers.back();
    const auto part = std::min(qty, layer.qty_milli);
    take(layer, part);
    qty -= part;
    // Emptied layers are removed so the loop moves on to the next one.
    if (layer.qty_milli == 0) {
      if (order == LayerOrder::Fifo) {
        layers.erase(layers.begin());
      } else {
        layers.pop_back();
      }
    }
  }
  // Whatever the layers could not supply becomes shortfall.
  stock.shortfall_milli += qty;
}

std::string upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps std::toupper defined for bytes above 127.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

}  // namespace

std::optional<LayerOrder> layerOrderNamed(std::string_view name) {
  const auto text = upper(name);
  if (text == "FIFO") return LayerOrder::Fifo;
  if (text == "LIFO") return LayerOrder::Lifo;
  return std::nullopt;
}

std::string_view layerOrderName(LayerOrder order) { return order == LayerOrder::Fifo ? "FIFO" : "LIFO"; }

std::int64_t LayeredStock::quantity() const {
  // The shortfall counts against the quantity but adds no value.
  std::int64_t total = -shortfall_milli;
  for (const auto& layer : layers) total += layer.qty_milli;
  return total;
}

std::int64_t LayeredStock::value() const {
  std::int64_t total = 0;
  for (const auto& layer : layers) total += layer.paise;
  return total;
}

LayeredStock layerStock(const std::vector<AgingDay>& days, LayerOrder order) {
  LayeredStock stock;
  for (const auto& day : days) {
    receive(stock, day);
    // Receiving before issuing is what lets LIFO issues take the same day's receipts first.
    if (day.out_qty_milli > 0) issue(stock, day.out_qty_milli, order);
  }
  return stock;
}

std::optional<AgeLimits> checkedAgeLimits(int first, int second, int third) {
  // Limits must be strictly ascending, non-negative, and at most 36500 days.
  if (first < 0 || first >= second || second >= third || third > 36500) return std::nullopt;
  return AgeLimits{first, second, third};
}

int ageBucket(std::int64_t age_days, const AgeLimits& limits) {
  // Limits are inclusive. Example: with 30, 60, 90, an age of 30 is bucket 0 and 31 is bucket 1.
  if (age_days <= limits.first) return 0;
  if (age_days <= limits.second) return 1;
  if (age_days <= limits.third) return 2;
  return 3;
}

std::array<std::string, 4> ageBucketLabels(const AgeLimits& limits) {
  const auto span = [](int from, int to) { return std::to_string(from) + "-" + std::to_string(to) + " Days"; };
  return {span(0, limits.first), span(limits.first + 1, limits.second), span(limits.second + 1, limits.third),
          "> " + std::to_string(limits.third) + " Days (Dead)"};
}

void AgedStock::add(const AgedStock& other) {
  for (std::size_t i = 0; i < qty_milli.size(); ++i) qty_milli[i] += other.qty_milli[i];
  value_paise += other.value_paise;
  stock_milli += other.stock_milli;
}

AgedStock ageLayers(const LayeredStock& stock, const std::string& as_on, const AgeLimits& limits) {
  AgedStock aged;
  const auto today = parseIsoDate(as_on);
  // Without a readable report date, every layer counts as age 0.
  const auto today_number = today ? dayNumber(*today) : 0;
  for (const auto& layer : stock.layers) {
    const auto came_in = parseIsoDate(layer.date);
    // Stock dated after the report's day cannot be in it; the caller cuts
    // it off, and a bad date counts as new.
    const std::int64_t age = today && came_in ? std::max<std::int64_t>(0, today_number - dayNumber(*came_in)) : 0;
    // Only quantities are bucketed; the value and the net stock are totals.
    aged.qty_milli[static_cast<std::size_t>(ageBucket(age, limits))] += layer.qty_milli;
  }
  aged.value_paise = stock.value();
  // Includes any shortfall, so it can be below the sum of the buckets.
  aged.stock_milli = stock.quantity();
  return aged;
}

}  // namespace tavrello::domain
