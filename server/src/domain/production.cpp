/*
 * Checks new bills of materials for cycles, scales recipe quantities to a run, and totals a run's
 * cost into a per-unit figure.
 */
#include "domain/production.hpp"

#include <set>

#include "domain/decimal_figure.hpp"
#include "domain/money.hpp"

namespace tavrello::domain {

bool recipeLeadsBackTo(std::int64_t finished, const std::vector<std::int64_t>& components,
                       const std::map<std::int64_t, std::vector<std::int64_t>>& recipes) {
  // Depth-first walk using an explicit stack; `seen` stops a cycle among existing recipes from
  // looping forever.
  std::vector<std::int64_t> pending(components.begin(), components.end());
  std::set<std::int64_t> seen;
  while (!pending.empty()) {
    const auto item = pending.back();
    pending.pop_back();
    // Checked before `seen`, so the finished item is caught however many times it is reached.
    if (item == finished) return true;
    if (!seen.insert(item).second) continue;
    if (const auto recipe = recipes.find(item); recipe != recipes.end()) {
      pending.insert(pending.end(), recipe->second.begin(), recipe->second.end());
    }
  }
  return false;
}

std::int64_t consumedMicro(std::int64_t per_unit_micro, std::int64_t produced_micro) {
  // Both factors are in millionths, so the product is divided back down once. Example: 2.5 per
  // unit times 3 produced gives 7.5 units.
  return divideRoundingHalfAwayFromZero(static_cast<__int128>(per_unit_micro) * produced_micro, kMicroPerUnit);
}

ProductionCost productionCost(const std::vector<std::int64_t>& consumed_values_paise, std::int64_t overheads_paise,
                              std::int64_t produced_micro) {
  ProductionCost cost;
  for (const auto value : consumed_values_paise) cost.total_paise += value;
  cost.total_paise += overheads_paise;
  if (produced_micro > 0) {
    // Because the quantity is in millionths, the total is scaled up before dividing; with nothing
    // produced, the per-unit cost stays 0.
    cost.per_unit_paise =
        divideRoundingHalfAwayFromZero(static_cast<__int128>(cost.total_paise) * kMicroPerUnit, produced_micro);
  }
  return cost;
}

}  // namespace tavrello::domain
