/*
 * Saves stock journals, delivery and receipt notes and physical stock counts as inventory
 * vouchers, and lists a party's challans still to be billed. Each save reads the header and checks
 * the add or edit right before opening the company. Then, in one writer call, it opens the voucher
 * and turns the body's rows into goods rows (item by id or name, quantity, rate, hub). It prices
 * each row at weighted average cost through StockCostAt at the voucher date and fills a
 * VoucherDraft of stock movements and document lines for storeVoucher. Typed figures are in
 * millionths, stored quantities in thousandths and values in paise.
 */
#include "app/stock_voucher_service.hpp"

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/edit_rights.hpp"
#include "app/inventory_voucher_path.hpp"
#include "app/open_company.hpp"
#include "app/record_fields.hpp"
#include "app/stock_cost.hpp"
#include "app/user_error.hpp"
#include "app/voucher_service.hpp"
#include "domain/calendar.hpp"
#include "domain/decimal_figure.hpp"
#include "domain/echo_text.hpp"
#include "domain/gst_tax.hpp"
#include "domain/money.hpp"
#include "domain/numbering.hpp"
#include "platform/clock.hpp"
#include "store/books_store.hpp"
#include "store/masters_store.hpp"
#include "store/vouchers_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;
using namespace inventory;

// Quantities and rates are figures in millionths; the caps allow a quantity of up to one billion
// units and a rate of up to one hundred billion, and kMaxRows bounds each list of rows.
constexpr std::int64_t kMicro = domain::kMicroPerUnit;
constexpr std::int64_t kMaxQuantityMicro = 1'000'000'000LL * kMicro;
constexpr std::int64_t kMaxRateMicro = 100'000'000'000LL * kMicro;
constexpr std::size_t kMaxRows = 5000;

// --- Rows ----------------------------------------------------------------

const json& rowsOf(const json& body, const char* name, const std::string& caption) {
  // A missing or null list reads as this shared empty array, so callers loop over the result
  // without checking; otherwise the reference points into `body`.
  static const json kNone = json::array();
  const auto found = body.find(name);
  if (found == body.end() || found->is_null()) return kNone;
  if (!found->is_array()) refuseInput(caption + " must be a list of rows.");
  if (found->size() > kMaxRows) refuseInput(caption + " can have at most 5000 rows.");
  return *found;
}

struct ItemRef {
  std::int64_t id = 0;
  std::string name;
  std::string unit;
};

// The item a row names by id or by name; absent when it names none.
std::optional<ItemRef> itemOfRow(store::Database& db, const json& row, const std::string& label) {
  // An id wins over any name: item_id, then itemId, and only without an id are item_name, itemName
  // and name tried in that order; a name that matches no item is refused, never created.
  auto id = idField(row, "item_id", label + ": the item");
  if (!id) id = idField(row, "itemId", label + ": the item");
  std::string name = trimmed(textField(row, "item_name"));
  if (name.empty()) name = trimmed(textField(row, "itemName"));
  if (name.empty()) name = trimmed(textField(row, "name"));
  if (!id && name.empty()) return std::nullopt;
  if (!id) {
    id = store::itemIdByName(db, name);
    if (!id) refuseInput(label + ": there is no item named '" + domain::echoed(name) + "'. Create it first.");
  }
  // An id typed by the caller is checked against the item master too, so an unknown id is refused
  // here.
  const auto item = store::findItem(db, *id);
  if (!item) refuseInput(label + ": the item it names does not exist.");
  // The unit comes from the item's extra JSON and falls back to "Nos" when blank.
  std::string unit = textField(objectOf(item->extra_json), "unit");
  return ItemRef{item->id, item->name, unit.empty() ? "Nos" : unit};
}

std::int64_t quantityOf(const json& row, const char* field, const std::string& label, const std::string& item) {
  const auto qty = figureField(row, field, label + " (" + domain::echoed(item) + "): the quantity");
  // A figure below zero or above kMaxQuantityMicro is refused; an absent quantity counts as zero,
  // which callers treat as an empty row or a count of nothing.
  if (qty && (*qty < 0 || *qty > kMaxQuantityMicro)) {
    refuseInput(label + " (" + domain::echoed(item) + "): the quantity cannot be negative.");
  }
  return qty.value_or(0);
}

std::int64_t rateOf(const json& row, const std::string& label, const std::string& item) {
  const auto rate = figureField(row, "rate", label + " (" + domain::echoed(item) + "): the rate");
  // The rate is bounded by kMaxRateMicro the same way; with no rate typed the row's rate, and so
  // its typed amount, is zero.
  if (rate && (*rate < 0 || *rate > kMaxRateMicro)) {
    refuseInput(label + " (" + domain::echoed(item) + "): the rate cannot be negative.");
  }
  return rate.value_or(0);
}

// A goods row as typed: quantity, rate and their amount (quantity x rate to
// the paisa, as the entry screens show it).
struct GoodsRow {
  // hub_id starts as the list's default hub and is replaced by the row's own hub_id when it has
  // one; figures are in millionths, the amount in paise.
  ItemRef item;
  std::int64_t hub_id = 0;
  std::int64_t qty_micro = 0;
  std::int64_t rate_micro = 0;
  std::int64_t amount_paise = 0;
};

// The rows of a list that name an item with a quantity above zero; a row
// with neither is the screen's empty row and is skipped.
std::vector<GoodsRow> goodsRows(store::Database& db, const json& rows, const std::string& caption,
                                std::int64_t default_hub) {
  std::vector<GoodsRow> goods;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    const std::string label = caption + " line " + std::to_string(i + 1);
    if (!row.is_object()) refuseInput(label + " is not a row record.");
    const auto item = itemOfRow(db, row, label);
    if (!item) {
      // A row without an item is skipped only if it has no quantity; one that has a quantity is
      // refused rather than dropped.
      if (figureField(row, "qty", label + ": the quantity").value_or(0) != 0) {
        refuseInput(label + " has a quantity but no item.");
      }
      continue;
    }
    GoodsRow good{*item, default_hub, quantityOf(row, "qty", label, item->name), rateOf(row, label, item->name), 0};
    // A named item with zero quantity is skipped as well, but only after its quantity and rate
    // passed their checks.
    if (good.qty_micro == 0) continue;
    if (const auto hub = idField(row, "hub_id", label + ": the hub")) {
      good.hub_id = hubOrMain(db, hub, label + ": the hub");
    }
    // An amount too large to hold comes back empty and refuses the whole save, naming the line.
    const auto amount = domain::goodsAmountPaise(good.qty_micro, good.rate_micro, 0);
    if (!amount) refuseInput(label + " (" + domain::echoed(item->name) + "): quantity x rate is too large for one line.");
    good.amount_paise = *amount;
    goods.push_back(std::move(good));
  }
  return goods;
}

// The stored line of a goods row; `value_paise` is what it moved at.
store::DocumentLine storedLine(const GoodsRow& row, std::int64_t value_paise, json extra) {
  store::DocumentLine line;
  line.item_id = row.item.id;
  line.name = row.item.name;
  line.unit = row.item.unit;
  line.qty_milli = milli(row.qty_micro);
  // The rate is stored in hundredths of a paisa, rate_micro / 100 rounded half away from zero:
  // 12.345678 rupees (12,345,678) becomes 123,457.
  line.rate_centipaise = domain::divideRoundingHalfAwayFromZero(row.rate_micro, 100);
  line.taxable_paise = value_paise;
  // The exact millionth figures and the hub go into the line's extra JSON beside what the caller
  // passed (the journal's side).
  extra["qty_micro"] = row.qty_micro;
  extra["rate_micro"] = row.rate_micro;
  extra["hub_id"] = row.hub_id;
  line.extra_json = extra.dump();
  return line;
}

// Shares `total` over the weights, from running totals, so the shares add
// up to it exactly; equal weights of zero share by count.
std::vector<std::int64_t> shareOut(std::int64_t total, std::vector<std::int64_t> weights) {
  // The sum is kept in 128 bits so large weights cannot overflow; with a zero sum every weight
  // becomes 1 and the total splits by count, and an empty list gives no shares.
  __int128 weight_sum = 0;
  for (const auto weight : weights) weight_sum += weight;
  if (weight_sum == 0) {
    for (auto& weight : weights) weight = 1;
    weight_sum = static_cast<__int128>(weights.size());
  }
  std::vector<std::int64_t> shares;
  __int128 running = 0;
  std::int64_t given = 0;
  // Each share is the rounded running target minus what was already given, so rounding never
  // accumulates: 100 over weights 1, 1, 1 has targets 33, 67, 100 and shares 33, 34, 33.
  for (const auto weight : weights) {
    running += weight;
    const auto upto = domain::divideRoundingHalfAwayFromZero(static_cast<__int128>(total) * running, weight_sum);
    shares.push_back(upto - given);
    given = upto;
  }
  return shares;
}

}  // namespace

SavedInvoice StockVoucherService::saveStockJournal(std::int64_t company_id, const Session& session, const json& body) {
  const auto header = readHeader(body, "Stock Journal");
  // An empty edit reference means a new voucher and needs Add; altering one needs Edit.
  requireEditRight(session, header.edit_reference.empty() ? EditRight::Add : EditRight::Edit);
  const auto& source_rows = rowsOf(body, "source", "The source (consumption) side");
  const auto& destination_rows = rowsOf(body, "destination", "The destination (production) side");
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    const auto opened = openVoucher(db, session, header, {"Stock Journal"});
    // A side's hub is source_hub_id or destination_hub_id from the body, else the voucher's own
    // hub; each row on that side takes it unless it names its own.
    const auto side_hub = [&](const char* name, const std::string& what) {
      const auto hub = idField(body, name, what);
      return hub ? hubOrMain(db, hub, what) : opened.hub_id;
    };
    const auto sources = goodsRows(db, source_rows, "Source", side_hub("source_hub_id", "The source hub"));
    const auto destinations =
        goodsRows(db, destination_rows, "Destination", side_hub("destination_hub_id", "The destination hub"));
    // Only both sides empty is refused; a journal with just one side is allowed.
    if (sources.empty() && destinations.empty()) refuseInput("⚠️ Please add at least one item to adjust stock!");

    StockCostAt cost(db, header.date);
    store::VoucherDraft draft;
    std::int64_t consumed = 0, source_amount = 0, destination_amount = 0;
    for (const auto& row : sources) {
      // Each consumed row leaves at its cost, as a negative quantity and value, and `consumed`
      // totals those values for the produced side to carry.
      const auto value = cost.valueOf(row.item.id, milli(row.qty_micro));
      consumed += value;
      source_amount += row.amount_paise;
      draft.movements.push_back({row.item.id, row.hub_id, "", -milli(row.qty_micro), -value, std::nullopt});
      draft.lines.push_back(storedLine(row, value, {{"side", "source"}}));
    }
    // What the consumed goods were worth goes into the produced ones, in
    // proportion to their typed amounts (by quantity when none is typed).
    // With nothing consumed, the produced goods come in at their typed
    // amount, or at their own average cost when no rate is typed.
    std::vector<std::int64_t> weights;
    // Consumed goods worth 1,000 paise with produced rows typed at 300 and 100 paise give shares
    // 750 and 250; with no amount typed, quantities are the weights.
    for (const auto& row : destinations) weights.push_back(row.amount_paise);
    bool typed = false;
    for (const auto weight : weights) typed = typed || weight != 0;
    if (!typed) {
      weights.clear();
      for (const auto& row : destinations) weights.push_back(row.qty_micro);
    }
    const auto shares = shareOut(consumed, weights);
    for (std::size_t i = 0; i < destinations.size(); ++i) {
      const auto& row = destinations[i];
      std::int64_t value = shares[i];
      // Without sources every share is zero, so each produced row takes its typed amount instead,
      // or its cost when no amount is typed.
      if (sources.empty()) value = row.amount_paise != 0 ? row.amount_paise : cost.valueOf(row.item.id, milli(row.qty_micro));
      // destination_amount only sums typed amounts for the totals; the values moved come from the
      // shares.
      destination_amount += row.amount_paise;
      draft.movements.push_back({row.item.id, row.hub_id, "", milli(row.qty_micro), value, std::nullopt});
      draft.lines.push_back(storedLine(row, value, {{"side", "destination"}}));
    }
    keepMovesBetweenHubsOutOfThePool(draft.movements);
    // The voucher total is the typed source amount, or the typed destination amount when the
    // source side has none; both are also kept as source_total and destination_total.
    draft.total_paise = source_amount != 0 ? source_amount : destination_amount;
    json extra = {{"source_total", domain::toJsonRupees({source_amount})},
                  {"destination_total", domain::toJsonRupees({destination_amount})}};
    draft.extra_json = extra.dump();
    return storeVoucher(db, session, header, opened, std::move(draft));
  });
}

SavedInvoice StockVoucherService::saveChallan(std::int64_t company_id, const Session& session, const json& body) {
  const auto header = readHeader(body, "");
  // The type comes from the body here, and an empty one is refused before any right is checked;
  // openVoucher then accepts only the two challan kinds.
  if (header.type_name.empty()) refuseInput("Say which challan (vch_type): Delivery Note or Receipt Note.");
  requireEditRight(session, header.edit_reference.empty() ? EditRight::Add : EditRight::Edit);
  const auto& rows = rowsOf(body, "items", "The challan's lines (items)");
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    const auto opened = openVoucher(db, session, header, {"Delivery Note", "Receipt Note"});
    // The party is ledger_id when given and it must exist; otherwise party_name is required and
    // must match an existing ledger, as no party is created here.
    auto party_id = idField(body, "ledger_id", "The party ledger (ledger_id)");
    if (party_id && !store::findLedger(db, *party_id)) refuseInput("The party ledger (ledger_id) does not exist.");
    if (!party_id) {
      const auto party_name = trimmed(textField(body, "party_name"));
      if (party_name.empty()) refuseInput("Party Name is mandatory!");
      party_id = store::ledgerIdByName(db, party_name);
      if (!party_id) refuseInput("There is no ledger named '" + domain::echoed(party_name) + "'. Create the party first.");
    }
    const auto lines = goodsRows(db, rows, "Line", opened.hub_id);
    if (lines.empty()) refuseInput("Add at least one item!");

    // Goods leave on a delivery note and arrive on a receipt note, at cost.
    const int sign = opened.kind == "Delivery Note" ? -1 : +1;
    StockCostAt cost(db, header.date);
    store::VoucherDraft draft;
    draft.party_ledger_id = *party_id;
    for (const auto& row : lines) {
      const auto value = cost.valueOf(row.item.id, milli(row.qty_micro));
      // The sign applies to both quantity and value: delivering 2 units (2,000,000 millionths) at
      // a cost of 500 paise moves -2,000 thousandths and -500 paise.
      draft.movements.push_back({row.item.id, row.hub_id, "", sign * milli(row.qty_micro), sign * value, std::nullopt});
      draft.lines.push_back(storedLine(row, value, json::object()));
      // The total sums the typed amounts (quantity x rate), while the movements carry cost.
      draft.total_paise += row.amount_paise;
    }
    json extra = json::object();
    // Only these two fields are kept, trimmed and when non-empty; otherwise the extra JSON is an
    // empty object.
    for (const char* field : {"supplier_challan_no", "supplier_challan_date"}) {
      const auto text = trimmed(textField(body, field));
      if (!text.empty()) extra[field] = text;
    }
    draft.extra_json = extra.dump();
    return storeVoucher(db, session, header, opened, std::move(draft));
  });
}

SavedInvoice StockVoucherService::savePhysicalStock(std::int64_t company_id, const Session& session, const json& body) {
  const auto header = readHeader(body, "Physical Stock");
  requireEditRight(session, header.edit_reference.empty() ? EditRight::Add : EditRight::Edit);
  const auto& rows = rowsOf(body, "items", "The counted items (items)");
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    const auto opened = openVoucher(db, session, header, {"Physical Stock"});
    // An alteration counts against the books without its own old count.
    std::vector<store::MovementLine> own;
    // When altering, the old voucher's movements are taken off the book quantity, but only while
    // it is still normal and not dated after the new date.
    if (opened.old_id) {
      const auto old = store::findVoucher(db, *opened.old_id);
      if (old->status == "normal" && old->date <= header.date) own = store::voucherMovements(db, *opened.old_id);
    }
    StockCostAt cost(db, header.date);
    store::VoucherDraft draft;
    std::set<std::int64_t> counted;
    bool any_row = false;
    // Rows naming no item are skipped without reading their quantity; any_row records whether any
    // row named an item, so a list of empty rows gets its own message.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto& row = rows[i];
      const std::string label = "Line " + std::to_string(i + 1);
      if (!row.is_object()) refuseInput(label + " is not a row record.");
      const auto item = itemOfRow(db, row, label);
      if (!item) continue;
      any_row = true;
      // The set refuses a second count of the same item in one voucher.
      if (!counted.insert(item->id).second) {
        refuseInput(label + " (" + domain::echoed(item->name) + ") is counted twice; count each item once.");
      }
      // A cleared count is a count of nothing, as the screen shows it.
      const auto physical = milli(quantityOf(row, "physical_qty", label, item->name));
      // The book quantity, in thousandths, is read at the voucher's own hub and date.
      std::int64_t book = store::itemQuantityAt(db, item->id, opened.hub_id, header.date);
      for (const auto& movement : own) {
        if (movement.item_id == item->id && movement.hub_id == opened.hub_id) book -= movement.qty_milli;
      }
      // Only the difference moves: book 10,000 and counted 8,500 thousandths give -1,500, a
      // shortage; an equal count adds no line.
      const std::int64_t difference = physical - book;
      if (difference == 0) continue;
      const auto value = cost.valueOf(item->id, difference);
      draft.movements.push_back({item->id, opened.hub_id, "", difference, value, std::nullopt});
      store::DocumentLine line;
      line.item_id = item->id;
      line.name = item->name;
      line.unit = item->unit;
      line.qty_milli = difference;
      // The rate is worked back from the value: -150 paise over -1,500 thousandths gives -150 x
      // 100 x 1000 / -1500 = 10,000 hundredths of a paisa, one rupee a unit; the difference is
      // never zero here.
      line.rate_centipaise = domain::divideRoundingHalfAwayFromZero(
          static_cast<__int128>(value) * 100 * 1000, difference);  // the cost a unit, 1/10000 rupee
      line.taxable_paise = value;
      // The three quantities are shown as decimal units, and millionth figures are rebuilt from
      // thousandths (x 1000) and from the rate (x 100), matching the goods rows' extra JSON.
      line.extra_json = json{{"system_qty", static_cast<double>(book) / 1000.0},
                             {"physical_qty", static_cast<double>(physical) / 1000.0},
                             {"diff", static_cast<double>(difference) / 1000.0},
                             {"qty_micro", difference * 1000},
                             {"rate_micro", line.rate_centipaise * 100},
                             {"hub_id", opened.hub_id}}
                            .dump();
      draft.lines.push_back(std::move(line));
      // Absolute values make a shortage and a surplus both add to the total instead of cancelling.
      draft.total_paise += std::llabs(value);
    }
    if (!any_row) refuseInput("Choose at least one item and enter its counted quantity.");
    // When every count matches the books, nothing is saved and the save is refused with this
    // message.
    if (draft.movements.empty()) {
      refuseInput("✅ No adjustments needed. Physical Stock matches System Stock perfectly! Nothing was saved.");
    }
    return storeVoucher(db, session, header, opened, std::move(draft));
  });
}

json StockVoucherService::unbilledChallans(std::int64_t company_id, const std::string& invoice_type,
                                           const std::string& ledger_id) const {
  // The ledger id arrives as text; wrapping it in a JSON object lets idField parse and check it
  // like a body field.
  const auto party_id = idField(json{{"ledger_id", ledger_id}}, "ledger_id", "The party ledger (ledger_id)");
  if (!party_id) refuseInput("Say which party (ledger id).");
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    // The kind is derived from the type's name and parent, so a type under Sales counts as Sales;
    // an unknown type gives an empty kind and is refused.
    const auto type = store::findVoucherTypeByName(db, trimmed(invoice_type));
    const auto invoice_kind = type ? kindOf(type->name, type->parent_type) : std::string();
    const char* challan_kind = invoice_kind == "Sales" ? "Delivery Note" : invoice_kind == "Purchase" ? "Receipt Note" : nullptr;
    if (!challan_kind) refuseInput("Only a sales invoice bills a delivery note, and only a purchase invoice a receipt note.");
    json challans = json::array();
    for (const auto& challan : store::unbilledChallans(db, *party_id, challan_kind)) {
      json items = json::array();
      for (const auto& line : store::voucherLines(db, challan.voucher_id)) {
        // Only item lines are listed, each quantity shown as a positive number of units.
        if (line.kind != "item") continue;
        items.push_back({{"item_name", line.name}, {"qty", static_cast<double>(std::llabs(line.qty_milli)) / 1000.0}});
      }
      challans.push_back({{"voucher_id", challan.voucher_id},
                          {"unique_id", "VCH-" + std::to_string(challan.voucher_id)},
                          {"vch_no", challan.vch_no},
                          {"vch_date", challan.date},
                          {"vch_type", challan.type_name},
                          {"total_amount", domain::toJsonRupees({challan.total_paise})},
                          {"items", std::move(items)}});
    }
    return challans;
  });
}

}  // namespace tavrello::app
