#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavrello::domain {

// How far an order has been invoiced, judged per line by quantity (never
// by a flag someone sets): "Pending" while nothing is invoiced,
// "Completed" when every line is invoiced in full (or beyond), else
// "Partly Invoiced". An order without lines has nothing to invoice and
// stays "Pending". An order closed by hand is "Cancelled" whatever was
// invoiced: the business no longer means to deliver (or receive) the rest.
struct OrderedQuantity {
  std::int64_t ordered_milli = 0;
  std::int64_t invoiced_milli = 0;

  std::int64_t openMilli() const { return ordered_milli > invoiced_milli ? ordered_milli - invoiced_milli : 0; }
};

std::string orderStatusOf(std::span<const OrderedQuantity> lines, bool closed = false);

}  // namespace tavrello::domain
