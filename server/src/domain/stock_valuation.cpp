#include "domain/stock_valuation.hpp"

#include "domain/calendar.hpp"
#include "domain/money.hpp"

namespace tavrello::domain {
namespace {

int financialYearOf(const std::string& iso_date) {
  const auto day = parseIsoDate(iso_date);
  return day ? financialYearStart(*day) : 0;
}

// The running state of one financial year: what it started with and what
// came in and went out so far.
struct YearPool {
  std::int64_t start_qty = 0;
  std::int64_t start_paise = 0;
  std::int64_t inward_qty = 0;
  std::int64_t inward_paise = 0;
  std::int64_t net_qty = 0;

  CostPool pool() const {
    // A year that starts empty or short has nothing worth averaging in.
    const bool carries_start = start_qty > 0;
    return {inward_qty + (carries_start ? start_qty : 0), inward_paise + (carries_start ? start_paise : 0)};
  }

  StockPosition close() const {
    const std::int64_t qty = start_qty + net_qty;
    return {qty, pool().valueOf(qty)};
  }
};

// The year running at the end of `date`.
YearPool yearAt(const StockHistory& history, const std::string& date) {
  YearPool year{history.opening_qty_milli, history.opening_paise, 0, 0, 0};
  // The opening stock belongs to the year of the first movement; with no
  // movement at all it is simply the stock.
  int current_year = 0;
  bool started = false;
  for (const auto& day : history.days) {
    if (!date.empty() && day.date > date) break;
    const int day_year = financialYearOf(day.date);
    if (started && day_year != current_year) {
      const auto closed = year.close();
      year = YearPool{closed.qty_milli, closed.value_paise, 0, 0, 0};
    }
    started = true;
    current_year = day_year;
    year.inward_qty += day.inward_qty_milli;
    year.inward_paise += day.inward_paise;
    year.net_qty += day.net_qty_milli;
  }
  return year;
}

}  // namespace

std::int64_t averageCostValue(std::int64_t qty_milli, std::int64_t pool_paise, std::int64_t pool_qty_milli) {
  if (pool_qty_milli <= 0) return 0;
  return divideRoundingHalfAwayFromZero(static_cast<__int128>(qty_milli) * pool_paise, pool_qty_milli);
}

std::int64_t CostPool::valueOf(std::int64_t qty) const { return averageCostValue(qty, paise, qty_milli); }

StockPosition stockAt(const StockHistory& history, const std::string& date) { return yearAt(history, date).close(); }

CostPool averageCostAt(const StockHistory& history, const std::string& date) { return yearAt(history, date).pool(); }

}  // namespace tavrello::domain
