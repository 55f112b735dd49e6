#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace tavrello::domain {

// The rules of a bill of materials and of a production run booked against
// it: which recipes would make an item consume itself, how much of each
// component a run consumes, and what the produced goods cost.

// Whether a recipe for `finished` made of `components` would make the item
// consume itself: a component is the item, or a component's current recipe
// (in `recipes`, finished item -> its components) leads back to it, however
// deep. `recipes` must not hold the finished item's own current recipe,
// which the new one replaces.
bool recipeLeadsBackTo(std::int64_t finished, const std::vector<std::int64_t>& components,
                       const std::map<std::int64_t, std::vector<std::int64_t>>& recipes);

// The quantity of a component one run consumes: the recipe's quantity per
// unit times the quantity produced, both in millionths of a unit; the
// answer in millionths, rounded half away from zero.
std::int64_t consumedMicro(std::int64_t per_unit_micro, std::int64_t produced_micro);

struct ProductionCost {
  std::int64_t total_paise = 0;     // the components' value plus the overheads
  std::int64_t per_unit_paise = 0;  // total / quantity produced, to the paisa
};

// What the produced goods cost: the value of what was consumed (each
// component at its own cost) plus the overheads stated for the run.
ProductionCost productionCost(const std::vector<std::int64_t>& consumed_values_paise, std::int64_t overheads_paise,
                              std::int64_t produced_micro);

}  // namespace tavrello::domain
