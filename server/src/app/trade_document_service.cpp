/*
 * Creates, alters, deletes, closes and reads two families of trade documents: orders (Sales Order,
 * Purchase Order) and estimates (Quotation, Proforma Invoice). namesOf gives each family its field
 * names, so one code path serves both. save checks the body's shape and the user's edit right
 * before opening the company. Then, inside one write transaction, it checks the voucher type,
 * screen, party and lines, computes GST as an invoice would, fixes the number and writes the
 * document. documentRecord is the one shape that every read answers and that the edit log stores
 * before and after each change.
 */
#include "app/trade_document_service.hpp"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/books_service.hpp"
#include "app/edit_rights.hpp"
#include "app/open_company.hpp"
#include "app/trade_document_rules.hpp"
#include "app/user_error.hpp"
#include "app/voucher_service.hpp"
#include "domain/calendar.hpp"
#include "domain/decimal_figure.hpp"
#include "domain/echo_text.hpp"
#include "domain/gst_state.hpp"
#include "domain/gst_tax.hpp"
#include "domain/money.hpp"
#include "domain/numbering.hpp"
#include "domain/order_progress.hpp"
#include "platform/clock.hpp"
#include "store/books_store.hpp"
#include "store/company_schema.hpp"
#include "store/masters_store.hpp"
#include "store/trade_documents_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

// The field names and document types of each family, as the screens send
// and read them.
struct KindNames {
  // The kind is stored on the document, used as the edit log's entity and used to filter the list.
  const char* kind;
  const char* type_field;
  const char* date_field;
  const char* number_field;
  const char* first_type;
  const char* second_type;
  // `word` names the family in refusal messages.
  const char* word;
};

// Both records are built once and shared. Any kind other than Order gets the estimate names.
const KindNames& namesOf(TradeKind kind) {
  static const KindNames order{"order", "order_type", "order_date", "order_no", "Sales Order", "Purchase Order",
                               "order"};
  static const KindNames estimate{"estimate", "estimate_type", "estimate_date", "estimate_no", "Quotation",
                                  "Proforma Invoice", "estimate"};
  return kind == TradeKind::Order ? order : estimate;
}

// Only the family's two root types count; a type made under them is not a document type for this
// test.
bool isDocumentType(const KindNames& names, const std::string& type) {
  return type == names.first_type || type == names.second_type;
}

// Limits in micro units: quantities up to one thousand million, rates up to one hundred thousand
// million, and GST up to 100 percent.
constexpr std::int64_t kMicro = domain::kMicroPerUnit;
constexpr std::int64_t kMaxQuantityMicro = 1'000'000'000LL * kMicro;
constexpr std::int64_t kMaxRateMicro = 100'000'000'000LL * kMicro;
constexpr std::int64_t kHundredMicro = 100 * kMicro;

// One checked line of the body.
struct CheckedLine {
  store::TradeDocumentLine stored;
  domain::TaxLineInput tax;
};

// Checks each body line in turn and refuses the whole body at the first bad one. Blank rows are
// skipped, so the result's indexes can differ from the body's, while the labels keep the body's
// line numbers.
std::vector<CheckedLine> checkLines(store::Database& db, const json& items) {
  std::vector<CheckedLine> lines;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& record = items[i];
    const std::string label = "Line " + std::to_string(i + 1);
    if (!record.is_object()) refuseInput(label + " is not a line record.");
    const auto sent_id = trimmedText(fieldText(record, "item_id"));
    const auto name = trimmedText(fieldText(record, "item_name"));
    // A row left as the screen adds it (no item chosen or typed) carries
    // no goods.
    if (sent_id.empty() && name.empty()) continue;
    std::optional<std::int64_t> item_id;
    if (!sent_id.empty()) {
      // A sent item_id wins over any typed name. An id that does not parse or names no item is
      // refused; there is no fallback to the name.
      item_id = idOf(record["item_id"]);
      if (!item_id || !store::findItem(db, *item_id)) refuseInput(label + ": the item (item_id) does not exist.");
    } else {
      item_id = store::itemIdByName(db, name);
      if (!item_id) refuseInput(label + ": there is no item named '" + domain::echoed(name) + "'. Create it first.");
    }
    // Either branch above has confirmed that the item exists, so the dereference holds.
    const auto item = *store::findItem(db, *item_id);
    const json item_record = objectOf(item.extra_json);
    const std::string shown = domain::echoed(item.name);

    std::int64_t qty = 0, rate = 0, gst = 0;
    // The quantity must be present and above zero. An absent rate reads as 0, because rate starts
    // at 0 and readFigure leaves it untouched.
    if (readFigure(record, "qty", qty) != FigureRead::Ok || qty <= 0 || qty > kMaxQuantityMicro) {
      refuseInput(label + " (" + shown + "): the quantity must be a number above zero.");
    }
    if (readFigure(record, "rate", rate) == FigureRead::Bad || rate < 0 || rate > kMaxRateMicro) {
      refuseInput(label + " (" + shown + "): the rate must be a number, zero or more.");
    }
    auto gst_read = readFigure(record, "tax_percent", gst);
    // tax_percent is read first, and taxRate is consulted only when tax_percent is absent. With
    // both absent the GST rate is 0.
    if (gst_read == FigureRead::Absent) gst_read = readFigure(record, "taxRate", gst);
    if (gst_read == FigureRead::Bad || gst < 0 || gst > kHundredMicro) {
      refuseInput(label + " (" + shown + "): the GST rate must be a number from 0 to 100.");
    }
    // A line is refused when goodsAmountPaise gives no amount for its quantity and rate.
    if (!domain::goodsAmountPaise(qty, rate, 0)) {
      refuseInput(label + " (" + shown + "): quantity x rate is too large for one line.");
    }
    CheckedLine line;
    line.tax.qty_micro = qty;
    line.tax.rate_micro = rate;
    line.tax.gst_rate_micro = gst;
    line.stored.item_id = *item_id;
    line.stored.name = item.name;
    line.stored.size = trimmedText(fieldText(record, "item_size"));
    if (line.stored.size.empty()) line.stored.size = trimmedText(fieldText(record, "size"));
    line.stored.unit = fieldText(item_record, "unit");
    if (line.stored.unit.empty()) line.stored.unit = "Nos";
    // Worked numbers: qty 2.5 is 2,500,000 micro and is stored as 2500 milli. Rate 99.995 is
    // 99,995,000 micro and is stored as 999,950 centipaise. GST 18 is 18,000,000 micro and is
    // stored as 1800 hundredths of a percent. Each division rounds half away from zero.
    line.stored.qty_milli = domain::divideRoundingHalfAwayFromZero(qty, 1000);
    line.stored.rate_centipaise = domain::divideRoundingHalfAwayFromZero(rate, 100);
    line.stored.gst_rate_centi = domain::divideRoundingHalfAwayFromZero(gst, 10'000);
    // The exact micro figures are kept in extra_json, so lineRecord can answer them without the
    // rounding of the stored columns.
    line.stored.extra_json =
        json{{"qty_micro", qty}, {"rate_micro", rate}, {"gst_rate_micro", gst}, {"hsn_code", fieldText(item_record, "hsn_code")}}
            .dump();
    lines.push_back(std::move(line));
  }
  return lines;
}

// The party: a ledger id, or the name typed in its place; a debtor or a
// creditor (its group, or a group above it, says so).
store::LedgerRow checkParty(store::Database& db, const json& body) {
  const auto sent = trimmedText(fieldText(body, "ledger_id"));
  if (sent.empty()) refuseInput("Please select a Party!");
  std::optional<store::LedgerRow> party;
  // The id is tried first. If it does not parse or names no ledger, the same text is tried as a
  // ledger name, so a party can be sent by name in ledger_id.
  if (const auto id = idOf(body["ledger_id"])) party = store::findLedger(db, *id);
  if (!party) {
    if (const auto id = store::ledgerIdByName(db, sent)) party = store::findLedger(db, *id);
  }
  if (!party) refuseInput("There is no party ledger '" + domain::echoed(sent) + "'. Create the party first.");
  // However it was found, the ledger must sit under a debtors' or creditors' group.
  if (!underDebtorsOrCreditors(db, party->group_name)) {
    refuseInput("'" + domain::echoed(party->name) + "' is not a debtor or creditor; choose a party ledger.");
  }
  return *party;
}

// Converts micro units back to a plain number for the screens: 2,500,000 gives 2.5.
json figure(std::int64_t micro) { return static_cast<double>(micro) / static_cast<double>(kMicro); }
json rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

json lineRecord(const store::TradeDocumentLine& line, bool order) {
  const json extra = objectOf(line.extra_json);
  // Prefers the exact micro figure that checkLines saved. A line whose extras lack it falls back
  // to the coarse column times step, e.g. 2500 milli x 1000 = 2,500,000 micro.
  const auto micro = [&](const char* key, std::int64_t coarse, std::int64_t step) {
    const auto found = extra.find(key);
    return found != extra.end() && found->is_number_integer() ? found->get<std::int64_t>() : coarse * step;
  };
  json record = {{"line_id", line.line_id},
                 {"item_id", line.item_id},
                 {"item_name", line.name},
                 {"item_size", line.size},
                 {"size", line.size},
                 {"unit", line.unit},
                 {"hsn_code", extra.value("hsn_code", std::string())},
                 {"qty", figure(micro("qty_micro", line.qty_milli, 1000))},
                 {"rate", figure(micro("rate_micro", line.rate_centipaise, 100))},
                 {"tax_percent", figure(micro("gst_rate_micro", line.gst_rate_centi, 10'000))},
                 {"discount", 0},
                 {"taxable", rupees(line.taxable_paise)},
                 {"total", rupees(line.taxable_paise)},
                 {"cgst", rupees(line.cgst_paise)},
                 {"sgst", rupees(line.sgst_paise)},
                 {"igst", rupees(line.igst_paise)}};
  // Order lines also carry their own id as order_line_id, which an invoice line sends back to
  // fulfil it. They also carry the invoiced and open quantities in whole units.
  if (order) {
    const domain::OrderedQuantity quantity{line.qty_milli, line.invoiced_milli};
    record["order_line_id"] = line.line_id;
    record["invoiced_qty"] = static_cast<double>(line.invoiced_milli) / 1000.0;
    record["open_qty"] = static_cast<double>(quantity.openMilli()) / 1000.0;
  }
  return record;
}

// The status is derived from every line's ordered and invoiced milli quantities plus the closed
// flag. setOrderClosed and pendingOrders compare it with "Completed".
std::string orderStatus(const store::TradeDocument& document) {
  std::vector<domain::OrderedQuantity> quantities;
  for (const auto& line : document.lines) quantities.push_back({line.qty_milli, line.invoiced_milli});
  return domain::orderStatusOf(quantities, document.closed);
}

// The document as every call answers it: the header under the names the
// screens and the print view read, its lines, its status.
json documentRecord(store::Database& db, const KindNames& names, const store::TradeDocument& document) {
  const bool order = std::string(names.kind) == "order";
  const json party = objectOf(document.party_extra_json);
  // A type made under a family type answers under its parent's name, so a custom quotation type
  // still reads as "Quotation" in type_field.
  const std::string doc_type = document.parent_type.empty() ? document.type_name : document.parent_type;
  json items = json::array();
  for (const auto& line : document.lines) items.push_back(lineRecord(line, order));
  // Number, type and date appear twice: under the family's field names and under the voucher
  // names. This lets the screens and the print view read one record.
  json record = {{"document_id", document.document_id},
                 {names.number_field, document.doc_no},
                 {names.type_field, isDocumentType(names, doc_type) ? doc_type : document.type_name},
                 {names.date_field, document.date},
                 {"vch_no", document.doc_no},
                 {"vch_type", document.type_name},
                 {"vch_date", document.date},
                 {"ledger_id", document.party_ledger_id},
                 {"party_name", document.party_name},
                 {"ledger_name", document.party_name},
                 {"address", fieldText(party, "address")},
                 {"state", fieldText(party, "state")},
                 {"gst_no", fieldText(party, "gstin")},
                 {"mobile_no", fieldText(party, "mobile_no")},
                 {"place_of_supply", document.place_of_supply},
                 {"taxable_amount", rupees(document.taxable_paise)},
                 {"cgst_amount", rupees(document.cgst_paise)},
                 {"sgst_amount", rupees(document.sgst_paise)},
                 {"igst_amount", rupees(document.igst_paise)},
                 {"total_amount", rupees(document.total_paise)},
                 {"narration", document.narration},
                 {"created_by", document.created_by},
                 {"items", items}};
  if (order) {
    record["status"] = orderStatus(document);
    record["closed"] = document.closed;
  } else {
    // An estimate's status comes from its conversions: "Converted" once any document has been made
    // from it, otherwise "Open".
    const auto made = store::conversionsOf(db, document.document_id);
    record["status"] = made.empty() ? "Open" : "Converted";
    record["converted_to"] = made;
  }
  // A document drawn from a quotation names it; a source that no longer exists is left out.
  if (document.source_document_id) {
    if (const auto source = store::findTradeDocument(db, *document.source_document_id)) {
      record["quotation_no"] = source->doc_no;
    }
  }
  const json extra = objectOf(document.extra_json);
  // Stored extras fill only keys that are not already set, so notes or terms can never override a
  // computed field.
  for (const auto& [key, value] : extra.items()) {
    if (!record.contains(key)) record[key] = value;
  }
  return record;
}

// The stored document a screen's reference names, among the types of
// `type` (a document type of the family), else of the whole family.
std::int64_t resolveDocument(store::Database& db, const KindNames& names, std::string reference,
                             const std::string& type) {
  // The first occurrence of the literal text "undefined" (9 characters) is cut from the reference
  // before trimming, so "SO/12undefined" looks up "SO/12".
  if (const auto stray = reference.find("undefined"); stray != std::string::npos) reference.erase(stray, 9);
  reference = trimmedText(reference);
  // A given type must be one of the family's two types. Without one, both types and the types
  // under them are searched.
  if (!type.empty() && !isDocumentType(names, type)) {
    refuseInput("'" + domain::echoed(type) + "' is not a " + names.word + " type: use " + names.first_type + " or " +
                names.second_type + ".");
  }
  std::vector<std::int64_t> ids = typeIdsUnder(db, type.empty() ? names.first_type : type);
  if (type.empty()) {
    for (const auto id : typeIdsUnder(db, names.second_type)) ids.push_back(id);
  }
  const auto found = store::tradeDocumentIdByNumber(db, reference, ids);
  if (!found) {
    // A missing document is reported as NotFound, not as a plain input refusal.
    throw UserError(UserError::Kind::NotFound,
                    "There is no " + (type.empty() ? std::string(names.word) : type) + " numbered " +
                        domain::echoed(reference) + ".");
  }
  return *found;
}

// The rights are the voucher type's screens plus one heading: "Purchase" for Purchase Order and
// "Sales" for every other type, estimates included.
std::vector<std::string> screensOf(const std::string& doc_type) {
  auto screens = screensOfVoucherType(doc_type);
  // The user master grants these screens under the sales and purchase
  // headings, as the menu offers them.
  screens.push_back(doc_type == "Purchase Order" ? "Purchase" : "Sales");
  return screens;
}

// Writes one edit log row per change, stamped with the current UTC time and the session's user.
// Before and after are stored as JSON text, so a create logs before as null and a delete logs
// after as null.
void logChange(store::Database& db, const Session& session, const KindNames& names, const std::string& action,
               std::int64_t id, const std::string& type, const std::string& number, const json& before,
               const json& after) {
  store::EditLogEntry entry;
  entry.at = platform::utcTimestamp(platform::unixSecondsNow());
  entry.username = session.user;
  entry.action = action;
  entry.entity = names.kind;
  entry.entity_id = id;
  entry.vch_type = type;
  entry.vch_no = number;
  entry.before_json = before.dump();
  entry.after_json = after.dump();
  store::appendEditLog(db, entry);
}

}  // namespace

SavedTradeDocument TradeDocumentService::save(TradeKind kind, std::int64_t company_id, const Session& session,
                                              const json& body, const std::string& edit_reference,
                                              const std::string& edit_type) {
  const auto& names = namesOf(kind);
  if (!body.is_object()) refuseInput("The document must be a JSON object.");
  // The document type must be one of the family's two roots. vch_type may name a type under it and
  // defaults to the root itself.
  const std::string doc_type = trimmedText(fieldText(body, names.type_field));
  if (!isDocumentType(names, doc_type)) {
    refuseInput(std::string("Say which document it is (") + names.type_field + "): " + names.first_type + " or " +
                names.second_type + ".");
  }
  std::string type_name = trimmedText(fieldText(body, "vch_type"));
  if (type_name.empty()) type_name = doc_type;
  const auto day = domain::parseIsoDate(fieldText(body, names.date_field));
  // Only years 2000 to 2099 are accepted, and the date is written back in ISO form.
  if (!day || day->year < 2000 || day->year > 2099) {
    refuseInput(std::string("The date (") + names.date_field + ") must be a date like 2025-04-01.");
  }
  const std::string date = domain::formatIsoDate(*day);
  const auto items = body.find("items");
  if (items == body.end() || !items->is_array()) refuseInput("The lines (items) must be a list.");
  // These shape checks, including the 5000-line cap, run before the company is opened, so a
  // malformed body never starts a transaction.
  if (items->size() > 5000) refuseInput("A document can have at most 5000 lines.");
  std::int64_t sent_total = 0;
  const auto total_read = readFigure(body, "total_amount", sent_total);
  if (total_read == FigureRead::Bad) refuseInput("The total (total_amount) must be a number.");
  // A non-empty edit_reference means the call alters an existing document, which needs the Edit
  // right; otherwise it needs the Add right.
  const bool altering = !trimmedText(edit_reference).empty();
  requireEditRight(session, altering ? EditRight::Edit : EditRight::Add);

  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    const auto type = store::findVoucherTypeByName(db, type_name);
    if (!type) refuseInput("There is no voucher type named '" + domain::echoed(type_name) + "'.");
    // The voucher type must be the document type itself or have it as its direct parent.
    if (type->name != doc_type && type->parent_type != doc_type) {
      refuseInput("'" + domain::echoed(type->name) + "' is not a " + doc_type + " type.");
    }
    // The screen right is checked only now because the screens depend on the type.
    requireScreen(session, screensOf(doc_type));
    const auto party = checkParty(db, body);
    const auto lines = checkLines(db, *items);

    // Taxes as on an invoice, in paise; the total to a whole rupee.
    std::vector<domain::TaxLineInput> inputs;
    for (const auto& line : lines) inputs.push_back(line.tax);
    const auto supply = supplyOf(db, party);
    const auto tax = domain::computeDocumentTax(inputs, supply.local);
    // Worked example: lines that total exactly ₹1180.50 round half up to ₹1181.
    const std::int64_t total = domain::roundToRupeeHalfUp(tax.exactTotalPaise());
    // A sent total only serves as a check: it may differ from the computed total by up to 100
    // paise either way. Against ₹1181, a sent ₹1180 or ₹1182 passes and ₹1182.01 is refused. An
    // absent total skips the check.
    if (total_read == FigureRead::Ok && std::llabs(domain::microRupeesToPaise(sent_total) - total) > 100) {
      refuseInput("The total does not match the lines: they come to ₹" + domain::formatRupeesIndian({total}) +
                  " but the total sent is ₹" + domain::formatRupeesIndian({domain::microRupeesToPaise(sent_total)}) +
                  ". Nothing was saved.");
    }

    store::TradeDocument document;
    document.kind = names.kind;
    document.voucher_type_id = type->id;
    document.date = date;
    document.party_ledger_id = party.id;
    document.taxable_paise = tax.taxable_paise;
    document.cgst_paise = tax.cgst_paise;
    document.sgst_paise = tax.sgst_paise;
    document.igst_paise = tax.igst_paise;
    document.total_paise = total;
    document.place_of_supply = supply.place_of_supply;
    document.narration = fieldText(body, "narration");
    document.created_by = session.user;
    document.created_at = platform::utcTimestamp(platform::unixSecondsNow());
    document.updated_at = document.created_at;
    // tax.lines follows the order of inputs, which was built from lines, so index i pairs each
    // checked line with its own tax.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      auto stored = lines[i].stored;
      stored.taxable_paise = tax.lines[i].taxable_paise;
      stored.cgst_paise = tax.lines[i].cgst_paise;
      stored.sgst_paise = tax.lines[i].sgst_paise;
      stored.igst_paise = tax.lines[i].igst_paise;
      document.lines.push_back(std::move(stored));
    }
    json extra = json::object();
    // Only these five keys are kept in the document's extras, and only when they are sent as
    // strings.
    for (const char* key : {"notes", "terms", "buyer_order_no", "payment_terms", "terms_of_delivery"}) {
      if (body.contains(key) && body[key].is_string()) extra[key] = body[key];
    }
    document.extra_json = extra.dump();
    // Only orders link a source quotation. quotationNamed refuses a missing quotation or another
    // party's, and gives nothing when no quotation_no is sent.
    if (kind == TradeKind::Order) document.source_document_id = quotationNamed(db, body, party.id);

    std::optional<store::TradeDocument> old;
    json before;
    if (altering) {
      // The old document is found by edit_type when one is sent, otherwise among the new document
      // type and the types under it.
      old = store::findTradeDocument(db, resolveDocument(db, names, edit_reference, edit_type.empty() ? doc_type : edit_type));
      // The old date here and the new date below must both be outside the locked period, so a
      // document can neither leave nor enter it.
      requireUnlockedDate(db, old->date);
      // Once an invoice fulfils the document, it cannot be altered at all.
      if (const auto invoice = store::invoiceFulfillingDocument(db, old->document_id)) {
        refuseInput(old->type_name + " " + old->doc_no + " has been invoiced (" + *invoice +
                    "); it can no longer be altered. Nothing was changed.");
      }
      before = documentRecord(db, names, *old);
      // An alteration keeps the original creator, and keeps the old source quotation unless the
      // body names a new one.
      document.created_by = old->created_by;
      if (!document.source_document_id) document.source_document_id = old->source_document_id;
    }
    requireUnlockedDate(db, date);

    std::string number = trimmedText(fieldText(body, names.number_field));
    // "AUTO" means the same as no number: an alteration keeps the old number, and a new document
    // takes the type's next number.
    if (number == "AUTO") number.clear();
    if (number.empty() && old) number = old->doc_no;
    if (number.empty()) number = BooksService::nextNumberIn(db, *type, *day).vch_no;
    // An empty next number means the type has no automatic numbering.
    if (number.empty()) refuseInput("Enter a number: '" + type->name + "' is numbered by hand.");
    if (number.size() > 100) refuseInput("The number is too long (at most 100 characters).");
    const auto period = numberingPeriodOf(*type, *day);
    // Numbers must be unique per voucher type within the numbering period of the new date. The
    // document being altered is excluded by its id; a new document passes 0.
    if (store::tradeDocumentNumberTaken(db, type->id, number, period.from, period.to, old ? old->document_id : 0)) {
      refuseInput(type->name + " number " + number + " already exists in this financial year. Nothing was saved.");
    }
    document.doc_no = number;

    std::int64_t id = 0;
    // An alteration replaces the stored document under the same id.
    if (old) {
      id = old->document_id;
      store::replaceTradeDocument(db, id, document);
    } else {
      id = store::insertTradeDocument(db, document);
    }
    // The after record is read back from the store, so the log shows what was actually saved.
    logChange(db, session, names, altering ? "alter" : "create", id, type->name, number, before,
              documentRecord(db, names, *store::findTradeDocument(db, id)));
    return SavedTradeDocument{number, type->name, altering};
  });
}

std::string TradeDocumentService::remove(TradeKind kind, std::int64_t company_id, const Session& session,
                                         const std::string& reference, const std::string& type) {
  const auto& names = namesOf(kind);
  // The Delete right is checked before the company is opened. The screen right needs the stored
  // type, so it is checked after the lookup.
  requireEditRight(session, EditRight::Delete);
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    const auto document = *store::findTradeDocument(db, resolveDocument(db, names, reference, type));
    const std::string doc_type = document.parent_type.empty() ? document.type_name : document.parent_type;
    requireScreen(session, screensOf(doc_type));
    requireUnlockedDate(db, document.date);
    const std::string shown = document.type_name + " " + document.doc_no;
    // Invoiced and converted documents are kept. Both cases raise Conflict errors, and nothing is
    // deleted.
    if (const auto invoice = store::invoiceFulfillingDocument(db, document.document_id)) {
      throw UserError(UserError::Kind::Conflict,
                      shown + " has been invoiced (" + *invoice + ") and cannot be deleted. Nothing was changed.");
    }
    if (const auto made = store::conversionsOf(db, document.document_id); !made.empty()) {
      throw UserError(UserError::Kind::Conflict,
                      shown + " was converted to " + made.front() + " and cannot be deleted. Nothing was changed.");
    }
    // The record is captured before deletion, so the edit log keeps the full document.
    const json before = documentRecord(db, names, document);
    store::deleteTradeDocument(db, document.document_id);
    logChange(db, session, names, "delete", document.document_id, document.type_name, document.doc_no, before, nullptr);
    return "✅ " + shown + " deleted successfully!";
  });
}

// Sets or clears an order's closed flag under the Edit right. The flag feeds orderStatus and keeps
// the order out of pendingOrders.
std::string TradeDocumentService::setOrderClosed(std::int64_t company_id, const Session& session,
                                                 const std::string& reference, const std::string& type, bool closed) {
  const auto& names = namesOf(TradeKind::Order);
  requireEditRight(session, EditRight::Edit);
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    const auto document = *store::findTradeDocument(db, resolveDocument(db, names, reference, type));
    const std::string doc_type = document.parent_type.empty() ? document.type_name : document.parent_type;
    requireScreen(session, screensOf(doc_type));
    requireUnlockedDate(db, document.date);
    const std::string shown = document.type_name + " " + document.doc_no;
    // Asking for the state the order is already in raises a Conflict; it is not treated as a
    // no-op.
    if (document.closed == closed) {
      throw UserError(UserError::Kind::Conflict,
                      shown + (closed ? " is already closed." : " is not closed.") + " Nothing was changed.");
    }
    // A fully invoiced order has nothing left to give up; closing it would
    // only hide that it was completed.
    if (closed && orderStatus(document) == "Completed") {
      throw UserError(UserError::Kind::Conflict, shown + " is completed; there is nothing open to close.");
    }
    const json before = documentRecord(db, names, document);
    // The stored change carries the current UTC time.
    store::setTradeDocumentClosed(db, document.document_id, closed,
                                  platform::utcTimestamp(platform::unixSecondsNow()));
    logChange(db, session, names, "alter", document.document_id, document.type_name, document.doc_no, before,
              documentRecord(db, names, *store::findTradeDocument(db, document.document_id)));
    return "✅ " + shown + (closed ? " closed." : " reopened.");
  });
}

// Every document of the family, in the order listTradeDocuments returns them, each in the
// documentRecord shape.
json TradeDocumentService::list(TradeKind kind, std::int64_t company_id) const {
  const auto& names = namesOf(kind);
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    json records = json::array();
    for (const auto& document : store::listTradeDocuments(db, names.kind)) {
      records.push_back(documentRecord(db, names, document));
    }
    return records;
  });
}

json TradeDocumentService::printData(TradeKind kind, std::int64_t company_id, const std::string& reference,
                                     const std::string& type) const {
  const auto& names = namesOf(kind);
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto document = *store::findTradeDocument(db, resolveDocument(db, names, reference, type));
    json invoice = documentRecord(db, names, document);
    // The print view reads the header and the lines separately, so items is moved out of the
    // header into its own key.
    json items = std::move(invoice["items"]);
    invoice.erase("items");
    return json{{"invoice", invoice}, {"items", items}};
  });
}

json TradeDocumentService::pendingOrders(std::int64_t company_id, const std::string& order_type,
                                         const std::string& ledger_id) const {
  const auto& names = namesOf(TradeKind::Order);
  if (!isDocumentType(names, order_type)) refuseInput("Orders are Sales Order or Purchase Order.");
  // The ledger id arrives as text and is wrapped as JSON, so idOf parses it the same way as a body
  // field.
  const auto party_id = idOf(json(ledger_id));
  if (!party_id) refuseInput("Say which party (ledger id).");
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    json pending = json::array();
    // These are the party's documents under the given order type and the types under it.
    for (const auto& document : store::partyTradeDocuments(db, *party_id, typeIdsUnder(db, order_type))) {
      // Closed orders, orders whose status is Completed and orders without lines are left out.
      if (document.closed || orderStatus(document) == "Completed" || document.lines.empty()) continue;
      pending.push_back(documentRecord(db, names, document));
    }
    return pending;
  });
}

}  // namespace tavrello::app
