// The pure rules of recipes and production runs: which recipes would make
// an item consume itself, and the run's consumed quantities and cost from
// the shared case file.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "domain/decimal_figure.hpp"
#include "domain/production.hpp"

namespace {

using tavrello::domain::consumedMicro;
using tavrello::domain::numberToMicro;
using tavrello::domain::productionCost;
using tavrello::domain::recipeLeadsBackTo;

TEST(RecipeCycles, ARecipeLeadingBackToItsItemIsFound) {
  // 1 Cake <- 2 Dough <- 3 Flour; 4 Icing <- 3 Flour, 5 Sugar.
  const std::map<std::int64_t, std::vector<std::int64_t>> recipes = {{2, {3}}, {4, {3, 5}}};
  struct Case {
    const char* name;
    std::int64_t finished;
    std::vector<std::int64_t> components;
    // Extra recipes added to the shared graph for this case only.
    std::map<std::int64_t, std::vector<std::int64_t>> more;
    bool cycle;
  };
  // "through one recipe": making 3 from 2 fails because 2's recipe uses 3. "through two recipes":
  // 6 needs 7, 7 needs 2, and 2 needs 3. "shared component": 6 reaches 3 twice, through 2 and 4,
  // but never reaches 6 itself, so there is no cycle.
  const std::vector<Case> cases = {
      {"plain recipe", 1, {2, 4}, {}, false},
      {"the item itself", 1, {3, 1}, {}, true},
      {"through one recipe", 3, {5, 2}, {}, true},
      {"through two recipes", 3, {6}, {{6, {7}}, {7, {2}}}, true},
      {"a shared component is no cycle", 6, {2, 4}, {}, false},
  };
  for (const auto& c : cases) {
    // Copying the graph keeps one case's extra recipes from leaking into the next.
    auto graph = recipes;
    graph.insert(c.more.begin(), c.more.end());
    EXPECT_EQ(recipeLeadsBackTo(c.finished, c.components, graph), c.cycle) << c.name;
  }
}

TEST(ProductionCost, CasesSharedWithTheScreen) {
  std::ifstream in(std::string(TAVRELLO_TESTDATA_DIR) + "/production_cost.json");
  const auto file = nlohmann::json::parse(in);
  for (const auto& c : file["cases"]) {
    SCOPED_TRACE(c["name"].get<std::string>());
    // numberToMicro returns an optional, and the case file is trusted to hold convertible
    // quantities, so it is dereferenced without a check.
    const auto produced = *numberToMicro(c["produced_qty"].get<double>());
    std::vector<std::int64_t> values;
    for (std::size_t i = 0; i < c["components"].size(); ++i) {
      const auto& component = c["components"][i];
      // The consumed quantity comes from the recipe quantity and the produced quantity, both in
      // the micro scale.
      const auto consumed = consumedMicro(*numberToMicro(component["quantity"].get<double>()), produced);
      EXPECT_EQ(consumed, *numberToMicro(c["expected"]["consumed"][i].get<double>()));
      // The component at its rate, as the stock pool values it.
      const auto value = static_cast<std::int64_t>(
          std::llround(static_cast<double>(consumed) / 1e6 * component["rate"].get<double>() * 100));
      EXPECT_EQ(value, c["expected"]["costs_paise"][i].get<std::int64_t>());
      values.push_back(value);
    }
    // Overheads in the case file are in rupees and become paise here.
    const auto overheads = std::llround(c["overheads"].get<double>() * 100);
    const auto cost = productionCost(values, overheads, produced);
    EXPECT_EQ(cost.total_paise, c["expected"]["total_paise"].get<std::int64_t>());
    EXPECT_EQ(cost.per_unit_paise, c["expected"]["per_unit_paise"].get<std::int64_t>());
  }
}

TEST(ProductionCost, NothingProducedHasNoCostPerUnit) {
  // With nothing produced, the cost per unit is 0 rather than a division by zero, while the total
  // still counts the 500 of component value.
  EXPECT_EQ(productionCost({500}, 0, 0).per_unit_paise, 0);
  EXPECT_EQ(productionCost({500}, 0, 0).total_paise, 500);
}

}  // namespace
