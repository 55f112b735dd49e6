/*
 * Works out an order's status from how much of each line has been invoiced, with a hand close
 * taking precedence over the quantities.
 */
#include "domain/order_progress.hpp"

namespace tavrello::domain {

std::string orderStatusOf(std::span<const OrderedQuantity> lines, bool closed) {
  if (closed) return "Cancelled";
  bool any_invoiced = false;
  // Starting true only when there are lines lets an empty order fall through to Pending.
  bool all_done = !lines.empty();
  for (const auto& line : lines) {
    if (line.invoiced_milli > 0) any_invoiced = true;
    if (line.openMilli() > 0) all_done = false;
  }
  if (all_done) return "Completed";
  return any_invoiced ? "Partly Invoiced" : "Pending";
}

}  // namespace tavrello::domain
