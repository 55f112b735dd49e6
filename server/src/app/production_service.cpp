/*
 * Saves a production run as a Manufacturing Journal voucher. readRun checks the body before any
 * database work. save then does all its work inside the company's writer callback: it opens or
 * replaces the voucher and loads the finished item's current recipe, which it compares with the
 * lines the screen sent. It values each component's consumption at the voucher date, checks stock
 * when negative stock is prevented, and builds a draft for storeVoucher. The draft has one
 * outgoing movement and document line per component, plus one incoming pair for the finished good,
 * and its extra JSON repeats the server's own costing.
 */
#include "app/production_service.hpp"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/edit_rights.hpp"
#include "app/inventory_voucher_path.hpp"
#include "app/open_company.hpp"
#include "app/record_fields.hpp"
#include "app/stock_cost.hpp"
#include "app/user_error.hpp"
#include "domain/decimal_figure.hpp"
#include "domain/echo_text.hpp"
#include "domain/money.hpp"
#include "domain/production.hpp"
#include "store/bom_store.hpp"
#include "store/masters_store.hpp"
#include "store/settings_store.hpp"
#include "store/vouchers_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;
using namespace inventory;

constexpr std::int64_t kMicro = domain::kMicroPerUnit;
// Limits in millionths: at most one billion units produced and one hundred billion rupees of
// overheads.
constexpr std::int64_t kMaxQuantityMicro = 1'000'000'000LL * kMicro;
constexpr std::int64_t kMaxOverheadsMicro = 100'000'000'000LL * kMicro;
constexpr std::size_t kMaxLines = 500;

// Turns a fixed-point count into a double by dividing by its scale: 2,500,000 millionths over
// kMicro gives 2.5.
double figure(std::int64_t micro, std::int64_t per_unit) { return static_cast<double>(micro) / per_unit; }

// Thousandths of a unit as the screens write a quantity: 12.5, -3, 0.125.
std::string quantityText(std::int64_t qty_milli) {
  char text[48];
  // Prints three decimals, then strips trailing zeros and a bare point: 12500 gives "12.500" then
  // "12.5", -3000 gives "-3", and 0 gives "0" because the loop stops at the point.
  std::snprintf(text, sizeof text, "%.3f", figure(qty_milli, 1000));
  std::string written = text;
  while (written.back() == '0') written.pop_back();
  if (written.back() == '.') written.pop_back();
  return written;
}

// What the body asks for, read before the transaction.
struct Run {
  std::int64_t finished_id = 0;
  std::int64_t produced_micro = 0;
  std::int64_t overheads_paise = 0;
  std::vector<store::BomComponent> sent;  // the recipe lines the screen costed; may be empty
};

// Everything is checked before the company is opened, so a malformed request is refused without a
// transaction; absent or null consumed_items leaves sent empty, and save then skips the recipe
// comparison.
Run readRun(const json& body) {
  Run run;
  const auto finished = idField(body, "finished_item_id", "The item to produce (finished_item_id)");
  if (!finished) refuseInput("Please select an item to produce!");
  run.finished_id = *finished;
  const auto produced = figureField(body, "produced_qty", "The quantity to produce");
  if (!produced || *produced <= 0) refuseInput("Produce quantity must be greater than 0!");
  if (*produced > kMaxQuantityMicro) refuseInput("The quantity to produce is too large.");
  run.produced_micro = *produced;
  // Overheads are optional and default to 0; they are read in millionths of a rupee and converted
  // to paise.
  const auto overheads = figureField(body, "overheads", "The overheads").value_or(0);
  if (overheads < 0 || overheads > kMaxOverheadsMicro) refuseInput("The overheads cannot be negative.");
  run.overheads_paise = domain::microRupeesToPaise(overheads);

  const auto lines = body.find("consumed_items");
  if (lines == body.end() || lines->is_null()) return run;
  if (!lines->is_array()) refuseInput("The components (consumed_items) must be a list of rows.");
  if (lines->size() > kMaxLines) refuseInput("A production can consume at most 500 components.");
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const auto& row = (*lines)[i];
    const std::string label = "Component " + std::to_string(i + 1);
    if (!row.is_object()) refuseInput(label + " is not a row record.");
    const auto item = idField(row, "raw_item_id", label + ": the raw material");
    if (!item) refuseInput(label + ": the raw material is missing.");
    const auto qty = figureField(row, "quantity", label + ": the quantity per unit");
    if (!qty || *qty <= 0) refuseInput(label + ": the quantity per unit must be above 0.");
    // A sent rate is only checked for its sign and never kept; the cost comes from StockCostAt in
    // save.
    const auto rate = figureField(row, "rate", label + ": the rate");
    if (rate && *rate < 0) refuseInput(label + ": the rate cannot be negative.");
    // The name is left empty because requireSameRecipe compares only item ids and per-unit
    // quantities.
    run.sent.push_back({*item, "", *qty});
  }
  return run;
}

// Reads a flag from the stored settings record, an empty object when there is none; true, "true",
// "Yes" and any non-zero number count as on, and an absent name or anything else as off.
bool settingOn(store::Database& db, const char* name) {
  const auto text = store::readSettingsRecord(db);
  const auto settings = objectOf(text.value_or("{}"));
  const auto found = settings.find(name);
  if (found == settings.end()) return false;
  if (found->is_boolean()) return found->get<bool>();
  if (found->is_string()) return found->get<std::string>() == "true" || found->get<std::string>() == "Yes";
  return found->is_number() && found->get<double>() != 0;
}

// The screen costed the recipe it loaded; a recipe replaced since then
// would consume something else than what the user saw.
void requireSameRecipe(const Run& run, const store::BomVersion& bom, const std::string& finished_name) {
  // The comparison is positional: sent [A 2, B 1] against a recipe [B 1, A 2] is refused, as is
  // any difference in length.
  bool same = run.sent.size() == bom.components.size();
  for (std::size_t i = 0; same && i < run.sent.size(); ++i) {
    same = run.sent[i].item_id == bom.components[i].item_id && run.sent[i].qty_micro == bom.components[i].qty_micro;
  }
  if (!same) {
    refuseInput("The recipe of " + domain::echoed(finished_name) +
                " has changed since it was loaded. Choose the item again to load its recipe. Nothing was saved.");
  }
}

// A component's consumption and what it took out of stock.
struct Consumed {
  // The recipe line, its per-unit quantity in millionths.
  store::BomComponent component;
  std::string unit;
  // Total consumed by the run, in millionths.
  std::int64_t qty_micro = 0;
  // Stock value taken out at the voucher date, in paise.
  std::int64_t value_paise = 0;
};

// The unit is read from the item's extra JSON; an item without one is counted in "Nos".
std::string unitOf(const store::ItemRow& item) {
  const auto unit = textField(objectOf(item.extra_json), "unit");
  return unit.empty() ? "Nos" : unit;
}

// With negative stock prevented, a component the run would take below zero
// at the hub on the voucher's date stops the save, as it stops an invoice.
void requireStock(store::Database& db, const std::vector<Consumed>& consumed, std::int64_t hub_id,
                  const std::string& date, const std::vector<store::MovementLine>& own_old) {
  // Needs are summed per item in thousandths, so an item on two recipe lines is checked once
  // against both quantities together.
  std::map<std::int64_t, std::int64_t> needed;
  for (const auto& line : consumed) needed[line.component.item_id] += milli(line.qty_micro);
  std::string short_list;
  for (const auto& [item_id, qty] : needed) {
    std::int64_t available = store::itemQuantityAt(db, item_id, hub_id, date);
    // When altering, the old voucher's own movements at this hub are taken back: its consumption
    // is a negative quantity, so a stock of 10 with 4 consumed before gives 14 available.
    for (const auto& movement : own_old) {
      if (movement.item_id == item_id && movement.hub_id == hub_id) available -= movement.qty_milli;
    }
    if (qty <= available) continue;
    const auto item = store::findItem(db, item_id);
    short_list += "\n• " + item->name + " (Stock: " + quantityText(available) + ", Needed: " + quantityText(qty) + ")";
  }
  // Every short item is listed before refusing, so one message names them all.
  if (short_list.empty()) return;
  refuseInput("🛑 Stock Not Available (Negative Stock Blocked)!\n\nThe following components have insufficient stock:" +
              short_list + "\n\nThis production cannot be saved because 'Prevent Negative Stock' is enabled in Settings.");
}

json consumedRecord(const Consumed& line, std::int64_t per_unit_micro, std::int64_t produced_micro) {
  // Rate per unit in paise, the value times kMicro over the quantity in millionths, widened to
  // __int128 for the product: 1500 paise for 2,500,000 gives 600; a zero quantity gives rate 0
  // instead of a division by zero.
  const auto rate_paise =
      line.qty_micro == 0 ? 0 : domain::divideRoundingHalfAwayFromZero(static_cast<__int128>(line.value_paise) * kMicro, line.qty_micro);
  // quantity is the recipe's per-unit figure and consumedQty the run's total.
  return {{"raw_item_id", line.component.item_id},
          {"item_name", line.component.item_name},
          {"quantity", figure(per_unit_micro, kMicro)},
          {"unit", line.unit},
          {"consumedQty", figure(line.qty_micro, kMicro)},
          {"produced_qty", figure(produced_micro, kMicro)},
          {"rate", domain::toJsonRupees({rate_paise})},
          {"cost", domain::toJsonRupees({line.value_paise})}};
}

store::DocumentLine documentLine(std::int64_t item_id, const std::string& name, const std::string& unit,
                                 std::int64_t qty_micro, std::int64_t value_paise, std::int64_t hub_id, const char* side) {
  store::DocumentLine line;
  line.item_id = item_id;
  line.name = name;
  line.unit = unit;
  line.qty_milli = milli(qty_micro);
  // The rate is kept in hundredths of a paisa per unit: 1500 paise for 2.5 units gives 1500 * 100
  // * 1,000,000 / 2,500,000 = 60000.
  line.rate_centipaise =
      qty_micro == 0 ? 0 : domain::divideRoundingHalfAwayFromZero(static_cast<__int128>(value_paise) * 100 * kMicro, qty_micro);
  line.taxable_paise = value_paise;
  // The exact millionths, the side and the hub go into the line's extra JSON, since qty_milli
  // keeps only thousandths.
  line.extra_json = json{{"side", side}, {"qty_micro", qty_micro}, {"hub_id", hub_id}}.dump();
  return line;
}

}  // namespace

SavedInvoice ProductionService::save(std::int64_t company_id, const Session& session, const json& body) {
  const auto header = readHeader(body, "Manufacturing Journal");
  // Adding needs the Add right and altering, when an edit reference is given, the Edit right; both
  // are checked before the run is read.
  requireEditRight(session, header.edit_reference.empty() ? EditRight::Add : EditRight::Edit);
  const auto run = readRun(body);
  const auto company = openCompany(databases_, company_id);
  // The draft is built and stored only at the end of this callback, after every check has passed.
  return company->withWriter([&](store::Database& db) {
    const auto opened = openVoucher(db, session, header, {"Manufacturing Journal"});
    const auto finished = store::findItem(db, run.finished_id);
    if (!finished) refuseInput("The item to produce does not exist.");
    // Sent component ids must exist before they are compared with the recipe.
    for (const auto& line : run.sent) {
      if (!store::findItem(db, line.item_id)) refuseInput("A component names an item that does not exist.");
    }
    const auto bom = store::currentBom(db, run.finished_id);
    // The recipe in force now is what gets costed, whatever the screen loaded; requireSameRecipe
    // refuses when the two differ.
    if (!bom || bom->components.empty()) refuseInput("Cannot produce item without a BOM (Recipe)!");
    if (!run.sent.empty()) requireSameRecipe(run, *bom, finished->name);

    // An alteration counts the stock without its own old consumption.
    std::vector<store::MovementLine> own_old;
    if (opened.old_id) {
      const auto old = store::findVoucher(db, *opened.old_id);
      // The old voucher's movements are taken back only when it is a normal voucher dated on or
      // before the new date.
      if (old->status == "normal" && old->date <= header.date) own_old = store::voucherMovements(db, *opened.old_id);
    }

    // Every component is valued at the voucher's date.
    StockCostAt cost(db, header.date);
    std::vector<Consumed> consumed;
    std::vector<std::int64_t> values;
    // consumed keeps the recipe's order, so index i below also names bom->components[i].
    for (const auto& component : bom->components) {
      Consumed line{component, unitOf(*store::findItem(db, component.item_id)),
                    domain::consumedMicro(component.qty_micro, run.produced_micro), 0};
      line.value_paise = cost.valueOf(component.item_id, milli(line.qty_micro));
      values.push_back(line.value_paise);
      consumed.push_back(std::move(line));
    }
    // The stock check runs before any draft is built, so a shortage stops the save.
    if (settingOn(db, "preventNegativeStock")) requireStock(db, consumed, opened.hub_id, header.date, own_old);
    // values holds each component's value in recipe order; the finished good's total and per-unit
    // cost come from them plus the overheads.
    const auto figures = domain::productionCost(values, run.overheads_paise, run.produced_micro);

    store::VoucherDraft draft;
    json records = json::array();
    for (std::size_t i = 0; i < consumed.size(); ++i) {
      const auto& line = consumed[i];
      // Consumption leaves the hub with negative quantity and value; the finished good below
      // arrives with the run's total cost as its value.
      draft.movements.push_back(
          {line.component.item_id, opened.hub_id, "", -milli(line.qty_micro), -line.value_paise, std::nullopt});
      draft.lines.push_back(documentLine(line.component.item_id, line.component.item_name, line.unit, line.qty_micro,
                                         line.value_paise, opened.hub_id, "consumed"));
      records.push_back(consumedRecord(line, bom->components[i].qty_micro, run.produced_micro));
    }
    draft.movements.push_back(
        {finished->id, opened.hub_id, "", milli(run.produced_micro), figures.total_paise, std::nullopt});
    draft.lines.push_back(documentLine(finished->id, finished->name, unitOf(*finished), run.produced_micro,
                                       figures.total_paise, opened.hub_id, "produced"));
    draft.total_paise = figures.total_paise;
    // The extra keeps the recipe version and the server's costing for showing the run again.
    draft.extra_json = json{{"finished_item_id", finished->id},
                            {"finished_item_name", finished->name},
                            {"produced_qty", figure(run.produced_micro, kMicro)},
                            {"bom_version", bom->version},
                            {"overheads", domain::toJsonRupees({run.overheads_paise})},
                            {"total_cost", domain::toJsonRupees({figures.total_paise})},
                            {"cost_per_unit", domain::toJsonRupees({figures.per_unit_paise})},
                            {"consumed_items", std::move(records)}}
                           .dump();
    return storeVoucher(db, session, header, opened, std::move(draft));
  });
}

}  // namespace tavrello::app
