#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrello::domain {

// Stock valuation by weighted average cost over the financial year to date.
//
// Each financial year starts from the quantity and value the previous year
// closed with. At any date the year's average cost is
//   (value at the year's start + value of the year's inward movements up to
//    the date) / (quantity at the year's start + those inward quantities),
// and the stock at that date is worth its quantity times that average,
// rounded half away from zero to the paisa. A year that starts with no stock
// (or less than none) averages its inward movements alone; an item that has
// had no inward movement and no opening stock is worth nothing. Outward
// movements never change the average: they only lower the quantity. Stock
// below zero is worth its (negative) quantity at the average.
//
// "Inward" here means what enters the cost pool: goods received at a cost
// (purchases, goods a customer returns, valued at their cost when they
// left). Goods sent back to a supplier leave the pool at the purchase's
// cost (a negative entry), and a move between hubs does not touch it. The
// pool is the item's over every hub: a hub's stock is its quantity at the
// item's average.

// One day of an item's voucher movements, all hubs together.
struct StockDay {
  std::string date;                // YYYY-MM-DD
  std::int64_t inward_qty_milli = 0;  // what the day's movements put into the cost pool
  std::int64_t inward_paise = 0;      // its value
  std::int64_t net_qty_milli = 0;     // all of the day's movements, inward and outward
};

// An item's history: the opening stock it was created with (counted before
// every voucher, whatever date it carries) and its days in date order.
struct StockHistory {
  std::int64_t opening_qty_milli = 0;
  std::int64_t opening_paise = 0;
  std::vector<StockDay> days;
};

struct StockPosition {
  std::int64_t qty_milli = 0;
  std::int64_t value_paise = 0;

  friend bool operator==(const StockPosition&, const StockPosition&) = default;
};

// The item's stock at the end of `date` (days after it are ignored).
// `date` empty: after every day. `days` must be in date order.
StockPosition stockAt(const StockHistory& history, const std::string& date);

// The pool the average is drawn from at the end of a date: the average
// cost is paise / qty_milli (thousandths of a unit).
struct CostPool {
  std::int64_t qty_milli = 0;
  std::int64_t paise = 0;

  // `qty_milli` units at the pool's average, rounded half away from zero to
  // the paisa; 0 when the pool is empty.
  std::int64_t valueOf(std::int64_t qty_milli) const;
  friend bool operator==(const CostPool&, const CostPool&) = default;
};

// The weighted average cost pool in force at the end of `date` (same rules
// and arguments as stockAt, which values its quantity with this pool).
CostPool averageCostAt(const StockHistory& history, const std::string& date);

// quantity × pool value / pool quantity, rounded half away from zero to
// the paisa; 0 when the pool holds no quantity (or less than none, which
// returns to suppliers beyond what came in can leave behind).
std::int64_t averageCostValue(std::int64_t qty_milli, std::int64_t pool_paise, std::int64_t pool_qty_milli);

}  // namespace tavrello::domain
