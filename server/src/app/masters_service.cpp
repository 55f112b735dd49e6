/*
 * Serves the masters: ledger groups, ledgers, stock groups, stock items and voucher types, each
 * with listing and, for most, create, alter and delete. Every write first checks the session's
 * right for that kind of change. The body checks and store calls then run inside one withWriter
 * call, and any refusal is a UserError thrown from there. Body fields that do not map to a column
 * are kept in the record's extra_json. Listing merges them back with the column fields, which win
 * on a name clash.
 */
#include "app/masters_service.hpp"

#include <array>
#include <cmath>
#include <cstdlib>

#include "app/edit_rights.hpp"
#include "app/gst_document_rules.hpp"
#include "app/open_company.hpp"
#include "app/party_terms.hpp"
#include "app/record_fields.hpp"
#include "app/user_error.hpp"
#include "domain/echo_text.hpp"
#include "domain/calendar.hpp"
#include "domain/gst_rates.hpp"
#include "store/books_store.hpp"
#include "store/company_schema.hpp"
#include "store/masters_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

// Stored text that does not parse, or that is not an object, yields an empty object, so an answer
// can still be built from the columns.
json parsedExtra(const std::string& text) {
  auto extra = json::parse(text, nullptr, /*allow_exceptions=*/false);
  return extra.is_object() ? extra : json::object();
}

// Name clashes are reported as Conflict. A missing record, below, is reported as NotFound.
[[noreturn]] void refuseDuplicate(std::string_view kind, const std::string& name) {
  throw UserError(UserError::Kind::Conflict,
                  "A " + std::string(kind) + " named '" + domain::echoed(name) + "' already exists. Choose another name.");
}

[[noreturn]] void refuseMissing(std::string_view what) {
  throw UserError(UserError::Kind::NotFound, "This " + std::string(what) + " was not found.");
}

// The name is trimmed before both checks, so all-blank input counts as empty. The 200 limit
// applies to the string's byte size.
std::string requiredName(const json& body, std::string_view field, std::string_view caption) {
  auto name = trimmed(textField(body, field));
  if (name.empty()) refuseInput(std::string(caption) + " is required.");
  if (name.size() > 200) refuseInput(std::string(caption) + " can have at most 200 characters.");
  return name;
}

// Flags the screens send as true/false or 1/0 are kept as sent.

// Masters carry no date: any rate of the law's list; the documents that use
// them are checked against their own dates.
void requireKnownRate(double percent) {
  // The percent is first turned into hundredths and then looked up in the list of known rates. A
  // value that cannot be converted is refused the same way as an unknown rate.
  const auto centi = domain::gst::rateCentiOfPercent(percent);
  if (!centi || !domain::gst::isKnownGstRate(*centi)) {
    refuseInput("The GST rate must be one of " + domain::gst::knownGstRatesText() + " percent.");
  }
}

// --- ledger groups -------------------------------------------------------

// The natures the screens name; the company file says "Income" for Incomes.
std::optional<std::string> natureFromPrimaryType(const std::string& primary_type) {
  // Both spellings map to the stored nature "Income". Any other text gives no nature, and callers
  // refuse it.
  if (primary_type == "Assets" || primary_type == "Liabilities" || primary_type == "Expenses") return primary_type;
  if (primary_type == "Incomes" || primary_type == "Income") return "Income";
  return std::nullopt;
}

// The inverse mapping, used for answers, so a stored "Income" is shown as "Incomes".
std::string primaryTypeOfNature(const std::string& nature) { return nature == "Income" ? "Incomes" : nature; }

// The column values are written after the extra fields, so they overwrite any same-named keys in
// extra_json. Stock groups pass with_nature false and get no primary_type.
json groupAnswer(const store::GroupRow& group, std::int64_t company_id, bool with_nature) {
  json record = parsedExtra(group.extra_json);
  record["group_id"] = group.id;
  record["group_name"] = group.name;
  record["parent_group"] = group.parent_name.empty() ? json(nullptr) : json(group.parent_name);
  if (with_nature) record["primary_type"] = primaryTypeOfNature(group.nature);
  record["is_builtin"] = group.is_builtin;
  record["company_id"] = company_id;
  return record;
}

// A new ledger group: under `parent_name` (of its nature) when one is
// named, else a main group of the nature `primary_type` names.
std::int64_t insertNewLedgerGroup(store::Database& db, const std::string& name, const std::string& parent_name,
                                  const std::string& primary_type, const json& extra) {
  // The length is checked here as well, because a group arriving through custom_group reaches this
  // function without requiredName.
  if (name.size() > 200) refuseInput("Group name can have at most 200 characters.");
  if (store::findLedgerGroupByName(db, name)) refuseDuplicate("ledger group", name);
  store::GroupRow group;
  group.name = name;
  std::optional<std::int64_t> parent_id;
  // When a parent is named, primary_type is ignored and the parent's nature is used.
  if (!parent_name.empty()) {
    const auto parent = store::findLedgerGroupByName(db, parent_name);
    if (!parent) refuseInput("There is no ledger group named '" + domain::echoed(parent_name) + "' to put the group under.");
    parent_id = parent->id;
    group.nature = parent->nature;  // a sub-group is of its parent's nature
  } else {
    const auto nature = natureFromPrimaryType(primary_type);
    if (!nature) refuseInput("Choose the nature of a main group: Assets, Liabilities, Expenses or Incomes.");
    group.nature = *nature;
  }
  group.extra_json = extra.dump();
  return store::insertLedgerGroup(db, group, parent_id);
}

// --- ledgers ---------------------------------------------------------------

constexpr std::array<std::pair<std::string_view, std::size_t>, 6> kLedgerTextLimits = {{
    {"pincode", 6}, {"mobile_no", 15}, {"gstin", 15}, {"pan_no", 10}, {"bank_ifsc", 11}, {"consignee_gstin", 15},
}};

// Only fields from kLedgerTextLimits and the two GSTIN fields reach this function, so any other
// name falls to the consignee caption.
std::string_view ledgerCaption(std::string_view field) {
  if (field == "pincode") return "Pincode";
  if (field == "mobile_no") return "Mobile No.";
  if (field == "gstin") return "GSTIN / UIN";
  if (field == "pan_no") return "PAN";
  if (field == "bank_ifsc") return "IFSC code";
  return "Consignee GSTIN / UIN";
}

// The ledger as it will be stored, checked; `existing` when altering.
store::LedgerRow ledgerFromBody(store::Database& db, const json& body, const store::LedgerRow* existing) {
  // Starting from the existing row keeps the columns the body does not set, such as id and the
  // built-in flag.
  requireObject(body);
  store::LedgerRow ledger;
  if (existing) ledger = *existing;
  ledger.name = requiredName(body, "ledger_name", "Ledger name");

  std::string group = trimmed(textField(body, "group_name"));
  // The screen sends "Custom" to mean that the real group name is in custom_group.
  if (group == "Custom") group = trimmed(textField(body, "custom_group"));
  // A ledger can stay without a group only when altering one that already had none and no group is
  // sent. A new ledger always needs a group.
  if (group.empty() && existing && !existing->group_id) {
    ledger.group_id.reset();  // a primary ledger (Profit & Loss A/c) stays outside every group
  } else {
    if (group.empty()) refuseInput("Choose the group the ledger is under.");
    if (const auto found = store::findLedgerGroupByName(db, group)) {
      ledger.group_id = found->id;
    } else {
      // A typed or guessed group that does not exist yet is created with
      // the ledger, in the same transaction: both are saved or neither.
      const auto parent = trimmed(textField(body, "custom_group_parent"));
      const auto nature = trimmed(textField(body, "custom_group_primary_type"));
      // Either a parent or a nature is enough to create the group. When both are sent, the parent
      // decides the nature.
      if (parent.empty() && nature.empty()) {
        refuseInput("There is no ledger group named '" + domain::echoed(group) +
                    "'. Choose the group or the nature it goes under, and it is created with the ledger.");
      }
      ledger.group_id = insertNewLedgerGroup(db, group, parent, nature, json::object());
    }
  }

  const auto balance_type = trimmed(textField(body, "balance_type"));
  // An empty side is accepted and treated as Dr.
  if (!balance_type.empty() && balance_type != "Dr" && balance_type != "Cr") {
    refuseInput("The side of the opening balance must be Dr or Cr.");
  }
  const auto opening = rupeesField(body, "opening_balance", "Opening balance");
  if (std::llabs(opening.value) > domain::kMaxAbsPaise) refuseInput("The opening balance is too large.");
  // A negative amount typed with Dr is a credit balance, as an accountant
  // would read "-500 Dr".
  ledger.opening_paise = balance_type == "Cr" ? -opening.value : opening.value;

  // Each text field is held to its limit from the table, for example six characters for a pincode.
  for (const auto& [field, limit] : kLedgerTextLimits) checkMaxLength(body, field, limit, ledgerCaption(field));
  // A party abroad may keep its own tax number in the field.
  const auto country = trimmed(textField(body, "country"));
  // An empty country counts as India. The GSTIN format checks run only for Indian parties.
  const bool indian = country.empty() || country == "India";
  if (indian) {
    checkGstinField(body, "gstin", ledgerCaption("gstin"));
    checkGstinField(body, "consignee_gstin", ledgerCaption("consignee_gstin"));
  }
  // The e-mail check asks only that a non-blank address contains an '@'.
  if (!trimmed(textField(body, "email")).empty() &&
      textField(body, "email").find('@') == std::string::npos) {
    refuseInput("The e-mail address is not valid.");
  }

  // The column fields and the computed balance fields are removed. Everything else in the body,
  // such as address and city, is stored as sent.
  json extra = withoutFields(body, {"ledger_id", "ledger_name", "group_name", "custom_group", "custom_group_parent",
                                    "custom_group_primary_type", "opening_balance", "balance_type", "base_balance",
                                    "base_type", "is_builtin"});
  extra["credit_limit"] = numberField(body, "credit_limit", "Credit limit");
  extra["credit_days"] = creditDaysField(body);
  extra["interest_rate"] = numberField(body, "interest_rate", "Rate of interest");
  const double gst_rate = numberField(body, "gst_rate", "GST rate");
  const auto taxability = textField(body, "taxability_type");
  // A ledger that is not Taxable stores a rate of 0. The 0 to 100 range is still checked on the
  // rate as sent, and the known-rate check on the stored one.
  extra["gst_rate"] = taxability.empty() || taxability == "Taxable" ? gst_rate : 0.0;
  if (gst_rate < 0 || gst_rate > 100) refuseInput("The GST rate must be between 0 and 100 percent.");
  requireKnownRate(extra["gst_rate"].get<double>());
  checkLedgerGst(db, ledger.name, extra);

  // Every further address must be an object. Its GSTIN is held to 15 characters always, and to the
  // GSTIN format only for an Indian party.
  json addresses = listField(body, "shipping_addresses", "Multiple mailing details");
  for (const auto& address : addresses) {
    if (!address.is_object()) refuseInput("Each further mailing address must be a record.");
    checkMaxLength(address, "gstin", 15, "GSTIN / UIN of a further address");
    if (indian) checkGstinField(address, "gstin", "GSTIN / UIN of a further address");
  }
  extra["shipping_addresses"] = addresses;
  // The extra fields are rebuilt from the body alone. Bill-wise details are checked as a list only
  // when the body carries them.
  if (body.contains("bill_wise_details")) {
    extra["bill_wise_details"] = listField(body, "bill_wise_details", "Bill-wise details");
  }
  ledger.extra_json = extra.dump();
  return ledger;
}

// Splits a signed figure into an unsigned rupee amount and a side. For example, -150000 paise
// gives 1500 and "Cr".
json rupeesSide(std::int64_t paise, const char* amount_key, const char* side_key) {
  return {{amount_key, domain::toJsonRupees({std::llabs(paise)})}, {side_key, paise < 0 ? "Cr" : "Dr"}};
}

// --- items -----------------------------------------------------------------


store::ItemRow itemFromBody(store::Database& db, const json& body, const store::ItemRow* existing) {
  // As with ledgers, the existing row supplies the columns the body does not set. An empty item
  // group means "Primary", which must exist.
  requireObject(body);
  store::ItemRow item;
  if (existing) item = *existing;
  item.name = requiredName(body, "item_name", "Stock item name");
  auto group = trimmed(textField(body, "item_group"));
  if (group.empty()) group = "Primary";
  const auto found = store::findItemGroupByName(db, group);
  if (!found) refuseInput("There is no item group named '" + domain::echoed(group) + "'. Create the group first.");
  item.group_id = found->id;

  json extra = withoutFields(body, {"item_id", "item_name", "item_group", "current_stock"});
  const auto taxability = textField(body, "taxability_type");
  double rate = numberField(body, "gst_rate", "GST rate");
  // A rate sent for a non-Taxable item becomes 0 before the known-rate check, so an exempt item
  // passes whatever rate was sent.
  if (!taxability.empty() && taxability != "Taxable") rate = 0;
  requireKnownRate(rate);
  extra["gst_rate"] = rate;
  checkItemGst(db, item.name, extra);
  // Both prices are only checked here, not rewritten. They stay in extra exactly as sent.
  for (const auto& [field, caption] : {std::pair{"opening_value", "Standard selling rate"},
                                       std::pair{"purchase_price", "Purchase rate"}}) {
    if (body.contains(field)) {
      const double value = numberField(body, field, caption);
      if (value < 0) refuseInput(std::string(caption) + " cannot be negative.");
    }
  }
  item.extra_json = extra.dump();
  return item;
}

// The item's opening stock from the optional fields `opening_qty` (units,
// up to three decimals) and `opening_rate` (rupees a unit); absent or zero
// quantity means none. It lands in the default hub on the day the books
// begin.
std::optional<store::MovementLine> openingStockFromBody(store::Database& db, const json& body) {
  const double qty = numberField(body, "opening_qty", "Opening quantity");
  // A quantity of zero, whether sent as zero or absent, means no opening stock. Nothing is checked
  // further.
  if (qty == 0) return std::nullopt;
  if (qty < 0 || qty > 1e12) refuseInput("Opening quantity must be a positive number.");
  const auto rate = rupeesField(body, "opening_rate", "Opening rate");
  if (rate.value < 0) refuseInput("Opening rate cannot be negative.");
  const auto hub = store::defaultHubId(db);
  if (!hub) refuseInput("The company has no hub to keep stock in.");
  store::MovementLine opening;
  opening.hub_id = *hub;
  // The quantity is kept in thousandths, rounded. For example, 2.5 units is 2500, and at a rate of
  // 12.40 (1240 paise) the value is 2500 × 1240 / 1000 = 3100 paise. The 128-bit product keeps
  // large quantity-times-rate figures from overflowing.
  opening.qty_milli = std::llround(qty * 1000);
  opening.value_paise = static_cast<std::int64_t>(
      domain::divideRoundingHalfAwayFromZero(static_cast<__int128>(opening.qty_milli) * rate.value, 1000));
  return opening;
}

// Gives an empty string when the company info has no books_begin_from entry.
std::string booksBeginning(store::Database& db) {
  return store::readCompanyInfo(db, "books_begin_from").value_or("");
}

// --- voucher types ---------------------------------------------------------

constexpr std::array<std::string_view, 12> kParentTypes = {
    "Sales",      "Purchase",    "Receipt",   "Payment",          "Contra",      "Journal",
    "Debit Note", "Credit Note", "Quotation", "Proforma Invoice", "Sales Order", "Purchase Order"};
// Any of these may be sent, and so may an empty method.
constexpr std::array<std::string_view, 4> kNumberingMethods = {"Automatic", "Automatic (Manual Override)", "Manual",
                                                               "None"};

// A linear scan over a fixed list, comparing exact text.
template <std::size_t N>
bool oneOf(const std::array<std::string_view, N>& choices, const std::string& value) {
  for (auto choice : choices) {
    if (choice == value) return true;
  }
  return false;
}

store::VoucherTypeRow voucherTypeFromBody(const json& body, const store::VoucherTypeRow* existing) {
  requireObject(body);
  store::VoucherTypeRow type;
  if (existing) type = *existing;
  type.name = requiredName(body, "name", "Voucher name");
  // A built-in type may be altered, but only under its existing name.
  if (existing && existing->is_builtin && type.name != existing->name) {
    refuseInput("A built-in voucher type keeps its name; create a new type instead.");
  }
  type.parent_type = trimmed(textField(body, "parent_type"));
  if (type.parent_type.empty()) refuseInput("Name and Voucher Type are mandatory!");
  // An existing type may keep a parent type outside kParentTypes. Only a changed or new parent
  // type must come from the list.
  const bool own_kind = existing && existing->parent_type == type.parent_type;
  if (!own_kind && !oneOf(kParentTypes, type.parent_type)) {
    refuseInput("'" + domain::echoed(type.parent_type) + "' is not a type of voucher.");
  }
  const auto method = textField(body, "numbering_method");
  if (!method.empty() && !oneOf(kNumberingMethods, method)) {
    refuseInput("The numbering method must be Automatic, Automatic (Manual Override), Manual or None.");
  }
  const auto period = textField(body, "numbering_period");
  if (!period.empty() && period != "Yearly" && period != "Continuous") {
    refuseInput("Restart numbering must be Yearly or Continuous.");
  }
  json rules = listField(body, "numbering_rules", "Numbering rules");
  for (const auto& rule : rules) {
    if (!rule.is_object()) refuseInput("Each numbering rule must be a record.");
    const auto from = textField(rule, "applicable_from");
    // An empty applicable_from is accepted. Any other value must parse as an ISO date.
    if (!from.empty() && !domain::parseIsoDate(from)) {
      refuseInput("The date a numbering rule applies from must be a date like 2025-04-01.");
    }
  }
  json extra = withoutFields(body, {"id", "name", "parent_type", "is_builtin"});
  extra["numbering_rules"] = rules;
  type.extra_json = extra.dump();
  return type;
}

json voucherTypeAnswer(const store::VoucherTypeRow& type, std::int64_t company_id) {
  json record = parsedExtra(type.extra_json);
  record["id"] = type.id;
  record["name"] = type.name;
  record["parent_type"] = type.parent_type;
  // Types stored without rules still answer with an empty list.
  if (!record.contains("numbering_rules")) record["numbering_rules"] = json::array();
  record["is_builtin"] = type.is_builtin;
  record["company_id"] = company_id;
  return record;
}

}  // namespace

// --- ledger groups -----------------------------------------------------------

json MastersService::ledgerGroups(std::int64_t company_id) const {
  const auto company = openCompany(databases_, company_id);
  // Groups are read inside the reader; the answers are built after it returns.
  const auto groups = company->withReader([](store::Database& db) { return store::listLedgerGroups(db); });
  json list = json::array();
  for (const auto& group : groups) list.push_back(groupAnswer(group, company_id, true));
  return list;
}

void MastersService::createLedgerGroup(std::int64_t company_id, const Session& session, const json& body) {
  requireEditRight(session, EditRight::Add);
  requireObject(body);
  const auto name = requiredName(body, "group_name", "Group name");
  const auto parent_name = trimmed(textField(body, "parent_group"));
  const auto company = openCompany(databases_, company_id);
  // The duplicate check and the parent lookup happen inside the writer, together with the insert.
  company->withWriter([&](store::Database& db) {
    insertNewLedgerGroup(db, name, parent_name, trimmed(textField(body, "primary_type")),
                         withoutFields(body, {"group_name", "parent_group", "primary_type", "group_id", "is_builtin"}));
  });
}

// --- ledgers -----------------------------------------------------------------

json MastersService::ledgers(std::int64_t company_id) const {
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    // Empty bounds mean all dates. opening_balance in the answer is therefore the live balance
    // after every posting, while base_balance is the master figure. For example, a base of 1000.00
    // Dr with 1500.00 posted as credit answers 500.00 Cr.
    const auto posted = store::ledgerPostedTotals(db, "", "");
    json list = json::array();
    for (const auto& ledger : store::listLedgers(db)) {
      json record = parsedExtra(ledger.extra_json);
      record["ledger_id"] = ledger.id;
      record["ledger_name"] = ledger.name;
      record["group_name"] = ledger.group_name;
      const auto found = posted.find(ledger.id);
      const std::int64_t live = ledger.opening_paise + (found != posted.end() ? found->second : 0);
      record.update(rupeesSide(live, "opening_balance", "balance_type"));
      record.update(rupeesSide(ledger.opening_paise, "base_balance", "base_type"));
      record["company_id"] = company_id;
      list.push_back(std::move(record));
    }
    return list;
  });
}

std::int64_t MastersService::createLedger(std::int64_t company_id, const Session& session, const json& body) {
  requireEditRight(session, EditRight::Add);
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    // The ledger is built first, which may itself create a missing group. The name clash is
    // checked afterwards.
    const auto ledger = ledgerFromBody(db, body, nullptr);
    if (store::ledgerIdByName(db, ledger.name)) refuseDuplicate("ledger", ledger.name);
    return store::insertLedger(db, ledger);
  });
}

void MastersService::updateLedger(std::int64_t company_id, const Session& session, std::int64_t ledger_id,
                                  const json& body) {
  requireEditRight(session, EditRight::Edit);
  const auto company = openCompany(databases_, company_id);
  company->withWriter([&](store::Database& db) {
    const auto existing = store::findLedger(db, ledger_id);
    if (!existing) refuseMissing("ledger");
    const auto ledger = ledgerFromBody(db, body, &*existing);
    // A clash counts only when the name belongs to a different ledger, so keeping or recasing a
    // ledger's own name passes.
    if (const auto other = store::ledgerIdByName(db, ledger.name); other && *other != ledger_id) {
      refuseDuplicate("ledger", ledger.name);
    }
    store::updateLedger(db, ledger);
  });
}

void MastersService::deleteLedger(std::int64_t company_id, const Session& session, std::int64_t ledger_id) {
  requireEditRight(session, EditRight::Delete);
  const auto company = openCompany(databases_, company_id);
  company->withWriter([&](store::Database& db) {
    const auto ledger = store::findLedger(db, ledger_id);
    if (!ledger) refuseMissing("ledger");
    // Built-in ledgers are refused first. After that, ledgerUse returns a message whenever the
    // ledger is still referenced, and that message is passed on as a Conflict.
    if (ledger->is_builtin) {
      throw UserError(UserError::Kind::Conflict,
                      "'" + ledger->name + "' is a built-in ledger that invoices and vouchers post to; it cannot be deleted.");
    }
    if (const auto use = store::ledgerUse(db, ledger_id)) throw UserError(UserError::Kind::Conflict, *use);
    store::deleteLedger(db, ledger_id);
  });
}

// --- item groups -------------------------------------------------------------

json MastersService::itemGroups(std::int64_t company_id) const {
  const auto company = openCompany(databases_, company_id);
  const auto groups = company->withReader([](store::Database& db) { return store::listItemGroups(db); });
  json list = json::array();
  for (const auto& group : groups) list.push_back(groupAnswer(group, company_id, false));
  return list;
}

void MastersService::createItemGroup(std::int64_t company_id, const Session& session, const json& body) {
  requireEditRight(session, EditRight::Add);
  requireObject(body);
  const auto name = requiredName(body, "group_name", "Group name");
  const auto parent_name = trimmed(textField(body, "parent_group"));
  const auto company = openCompany(databases_, company_id);
  company->withWriter([&](store::Database& db) {
    // Stock groups carry no nature. The parent is looked up only when one is named.
    if (store::findItemGroupByName(db, name)) refuseDuplicate("stock group", name);
    std::optional<std::int64_t> parent_id;
    if (!parent_name.empty()) {
      const auto parent = store::findItemGroupByName(db, parent_name);
      if (!parent) refuseInput("There is no stock group named '" + domain::echoed(parent_name) + "' to put the group under.");
      parent_id = parent->id;
    }
    store::GroupRow group;
    group.name = name;
    group.extra_json = withoutFields(body, {"group_name", "parent_group", "group_id", "is_builtin"}).dump();
    store::insertItemGroup(db, group, parent_id);
  });
}

// --- items -------------------------------------------------------------------

json MastersService::items(std::int64_t company_id) const {
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto stock = store::itemStockTotals(db);
    json list = json::array();
    for (const auto& item : store::listItems(db)) {
      json record = parsedExtra(item.extra_json);
      record["item_id"] = item.id;
      record["item_name"] = item.name;
      record["item_group"] = item.group_name;
      const auto found = stock.find(item.id);
      // Stock totals are in thousandths of a unit, so 2500 is answered as 2.5. An item with no
      // movements shows 0.
      record["current_stock"] = found != stock.end() ? static_cast<double>(found->second) / 1000.0 : 0.0;
      record["company_id"] = company_id;
      list.push_back(std::move(record));
    }
    return list;
  });
}

std::int64_t MastersService::createItem(std::int64_t company_id, const Session& session, const json& body) {
  requireEditRight(session, EditRight::Add);
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    auto item = itemFromBody(db, body, nullptr);
    if (store::itemIdByName(db, item.name)) refuseDuplicate("stock item", item.name);
    // The opening stock is checked before the item is inserted, so a bad quantity or rate refuses
    // before the insert. The line takes the new id afterwards.
    const auto opening = openingStockFromBody(db, body);
    item.id = store::insertItem(db, item);
    if (opening) {
      auto line = *opening;
      line.item_id = item.id;
      store::replaceOpeningStock(db, item.id, line, booksBeginning(db));
    }
    return item.id;
  });
}

void MastersService::updateItem(std::int64_t company_id, const Session& session, std::int64_t item_id,
                                const json& body) {
  requireEditRight(session, EditRight::Edit);
  const auto company = openCompany(databases_, company_id);
  company->withWriter([&](store::Database& db) {
    const auto existing = store::findItem(db, item_id);
    if (!existing) refuseMissing("stock item");
    const auto item = itemFromBody(db, body, &*existing);
    if (const auto other = store::itemIdByName(db, item.name); other && *other != item_id) {
      refuseDuplicate("stock item", item.name);
    }
    // The opening stock is replaced on every alteration. When the body has no quantity, or a zero
    // quantity, an empty optional is passed.
    auto opening = openingStockFromBody(db, body);
    if (opening) opening->item_id = item_id;
    store::updateItem(db, item);
    store::replaceOpeningStock(db, item_id, opening, booksBeginning(db));
  });
}

void MastersService::deleteItem(std::int64_t company_id, const Session& session, std::int64_t item_id) {
  requireEditRight(session, EditRight::Delete);
  const auto company = openCompany(databases_, company_id);
  company->withWriter([&](store::Database& db) {
    if (!store::findItem(db, item_id)) refuseMissing("stock item");
    if (const auto use = store::itemUse(db, item_id)) throw UserError(UserError::Kind::Conflict, *use);
    store::deleteItem(db, item_id);
  });
}

// --- voucher types -----------------------------------------------------------

json MastersService::voucherTypes(std::int64_t company_id) const {
  const auto company = openCompany(databases_, company_id);
  const auto types = company->withReader([](store::Database& db) { return store::listVoucherTypes(db); });
  json list = json::array();
  for (const auto& type : types) list.push_back(voucherTypeAnswer(type, company_id));
  return list;
}

std::int64_t MastersService::createVoucherType(std::int64_t company_id, const Session& session, const json& body) {
  requireEditRight(session, EditRight::Add);
  // The body is checked before the company is opened, because the check needs no database.
  const auto type = voucherTypeFromBody(body, nullptr);
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    if (store::findVoucherTypeByName(db, type.name)) refuseDuplicate("voucher type", type.name);
    // Runs after the duplicate check, on the extra fields as they will be stored.
    checkOutwardNumbering(db, type.name, type.parent_type, parsedExtra(type.extra_json));
    return store::insertVoucherType(db, type);
  });
}

void MastersService::updateVoucherType(std::int64_t company_id, const Session& session, std::int64_t id,
                                       const json& body) {
  requireEditRight(session, EditRight::Edit);
  const auto company = openCompany(databases_, company_id);
  company->withWriter([&](store::Database& db) {
    const auto existing = store::findVoucherType(db, id);
    if (!existing) refuseMissing("voucher type");
    const auto type = voucherTypeFromBody(body, &*existing);
    if (const auto other = store::findVoucherTypeByName(db, type.name); other && other->id != id) {
      refuseDuplicate("voucher type", type.name);
    }
    // The same numbering check runs on alteration, against the type as it will be stored.
    checkOutwardNumbering(db, type.name, type.parent_type, parsedExtra(type.extra_json));
    store::updateVoucherType(db, type);
  });
}

void MastersService::deleteVoucherType(std::int64_t company_id, const Session& session, std::int64_t id) {
  requireEditRight(session, EditRight::Delete);
  const auto company = openCompany(databases_, company_id);
  company->withWriter([&](store::Database& db) {
    const auto type = store::findVoucherType(db, id);
    if (!type) refuseMissing("voucher type");
    if (type->is_builtin) {
      throw UserError(UserError::Kind::Conflict,
                      "'" + type->name + "' is a built-in voucher type; it cannot be deleted.");
    }
    // Built-in types are refused first. A type still in use is refused with the message
    // voucherTypeUse returns.
    if (const auto use = store::voucherTypeUse(db, id)) throw UserError(UserError::Kind::Conflict, *use);
    store::deleteVoucherType(db, id);
  });
}

}  // namespace tavrello::app
