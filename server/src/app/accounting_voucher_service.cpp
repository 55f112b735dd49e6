/*
 * Turns a JSON body into a saved two-account voucher such as a receipt, payment, contra, journal,
 * or a sales or purchase booked against a ledger. requestFromBody reads and checks the fields
 * without touching the company file. prepare then checks them against the file (voucher type
 * rules, ledgers, hub, locked dates, numbering, GST and bill references) and builds one
 * VoucherDraft. create and alter post or replace that draft inside the company's writer
 * transaction and log the change. The extra_json that prepare writes is read back later: alter
 * reads its entry mode and references, and accountingVoucherPrint builds the printable sheet or
 * invoice from it.
 */
#include "app/accounting_voucher_service.hpp"

#include <cmath>
#include <cstdlib>

#include "app/bill_wise.hpp"
#include "app/edit_rights.hpp"
#include "app/gst_document_rules.hpp"
#include "app/open_company.hpp"
#include "app/record_fields.hpp"
#include "app/user_error.hpp"
#include "app/voucher_service.hpp"
#include "domain/echo_text.hpp"
#include "domain/accounting_entry.hpp"
#include "domain/calendar.hpp"
#include "domain/gst_state.hpp"
#include "domain/money.hpp"
#include "domain/numbering.hpp"
#include "platform/clock.hpp"
#include "store/bill_refs_store.hpp"
#include "store/books_store.hpp"
#include "store/company_schema.hpp"
#include "store/masters_store.hpp"
#include "store/vouchers_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;
using domain::AccountingKind;

// The screen every accounting voucher kind is granted under (the user
// master's "Payment/Receipt/Contra" entry).
constexpr std::string_view kVoucherScreen = "AccountingVoucher";

// Parses without throwing; invalid text, an empty string or any value that is not an object
// becomes an empty object, so the field readers below always get an object.
json parsedObject(const std::string& text) {
  auto value = json::parse(text, nullptr, /*allow_exceptions=*/false);
  return value.is_object() ? value : json::object();
}

// Admins pass. Otherwise "screens" may be an array, or a string holding a JSON array, e.g.
// {"screens":"[\"AccountingVoucher\"]"}. Any other shape, or a list without the screen, ends in a
// Forbidden error.
void requireVoucherScreen(const Session& session) {
  if (session.isAdmin()) return;
  auto permissions = json::parse(session.permissions_json, nullptr, false);
  auto screens = permissions.is_object() ? permissions.value("screens", json::array()) : json::array();
  if (screens.is_string()) screens = json::parse(screens.get<std::string>(), nullptr, false);
  if (screens.is_array()) {
    for (const auto& name : screens) {
      if (name.is_string() && name.get<std::string>() == kVoucherScreen) return;
    }
  }
  throw UserError(UserError::Kind::Forbidden,
                  "Your user has not been given the Accounting Voucher screen. Ask an Admin to grant it.");
}

// Flags arrive as true/false, 1/0 or "Yes"/"No" depending on the screen.
bool flagField(const json& body, std::string_view name) {
  // Missing or null means false. Any nonzero number is true. Only the listed words are read as
  // text, so "maybe", an object or an array is refused rather than guessed.
  const auto found = body.find(std::string(name));
  if (found == body.end() || found->is_null()) return false;
  if (found->is_boolean()) return found->get<bool>();
  if (found->is_number()) return found->get<double>() != 0;
  if (found->is_string()) {
    const auto text = trimmed(found->get<std::string>());
    if (text == "true" || text == "1" || text == "Yes" || text == "yes") return true;
    if (text.empty() || text == "false" || text == "0" || text == "No" || text == "no") return false;
  }
  refuseInput("The field " + std::string(name) + " must be true or false.");
}

bool hasValue(const json& body, std::string_view name) {
  // A blank or whitespace-only string counts as absent, but 0 or false counts as present; e.g.
  // "amount": "  " is absent while "amount": 0 is present.
  const auto found = body.find(std::string(name));
  if (found == body.end() || found->is_null()) return false;
  return !found->is_string() || !trimmed(found->get<std::string>()).empty();
}

// Ledger ids come as numbers or as the text of one (the screen keeps the
// chosen id as text).
std::int64_t ledgerIdField(const json& body, std::string_view name) {
  // An empty field gets the "mandatory" message; a filled one that does not parse gets the id
  // message.
  if (!hasValue(body, name)) refuseInput("Please fill mandatory fields! Choose both accounts.");
  const auto& value = body[std::string(name)];
  std::int64_t id = 0;
  if (value.is_number_integer()) {
    id = value.get<std::int64_t>();
  } else if (value.is_string()) {
    const auto text = trimmed(value.get<std::string>());
    // Text must be all digits and under 18 characters, so atoll cannot overflow. "-5", "12a" or ""
    // leave id at 0 and are refused below, as is a float such as 12.0, which is not an integer.
    if (text.find_first_not_of("0123456789") == std::string::npos && text.size() < 18) id = std::atoll(text.c_str());
  }
  if (id <= 0) refuseInput("The field " + std::string(name) + " must name a ledger by its id.");
  return id;
}

// --- the body ------------------------------------------------------------------

struct VoucherRequest {
  // The body as read and checked on its own, before anything is looked up in the company file.
  std::string type_name;
  std::string vch_no;
  domain::Date date;
  std::optional<std::int64_t> hub_id;  // absent: the default hub
  std::int64_t debit_ledger_id = 0;
  std::int64_t credit_ledger_id = 0;
  domain::Paise amount;                         // the plain amount
  // Set only when the body sent a taxable_amount; prepare uses it in place of amount for
  // GST-carrying kinds.
  std::optional<domain::Paise> taxable_amount;  // sales and purchase
  std::string narration;
  std::vector<domain::RequestedRef> refs;
  // Absent on an alteration: the voucher keeps the references it has.
  bool refs_sent = false;
  bool is_optional = false;
  bool is_post_dated = false;
};

// Each row may name its type as "type" or "ref_type", with "type" tried first. A due date is
// normalised to ISO form.
std::vector<domain::RequestedRef> refsFromBody(const json& body) {
  std::vector<domain::RequestedRef> refs;
  for (const auto& row : listField(body, "bill_references", "Bill references")) {
    if (!row.is_object()) refuseInput("Each bill reference must be a record with type, ref_no and amount.");
    domain::RequestedRef ref;
    ref.ref_type = trimmed(textField(row, "type"));
    if (ref.ref_type.empty()) ref.ref_type = trimmed(textField(row, "ref_type"));
    ref.ref_no = trimmed(textField(row, "ref_no"));
    ref.amount_paise = rupeesField(row, "amount", "The amount of a bill reference").value;
    const auto due = trimmed(textField(row, "due_date"));
    if (!due.empty()) {
      const auto day = domain::parseIsoDate(due);
      if (!day) refuseInput("The due date of bill '" + domain::echoed(ref.ref_no) + "' must be a date like 2025-04-30.");
      ref.due_date = domain::formatIsoDate(*day);
    }
    // The dialog's "+ Add Another Ref" leaves rows without an amount; they
    // allocate nothing.
    if (ref.amount_paise == 0) continue;
    // This check and the ones after it run only on rows with a nonzero amount, so an empty row
    // passes even with no type.
    if (ref.amount_paise < 0) refuseInput("A bill reference cannot have a negative amount.");
    if (!domain::isBillRefType(ref.ref_type)) {
      refuseInput("A bill reference's type must be New Ref, Agst Ref, Advance or On Account.");
    }
    if (ref.ref_type == "Agst Ref" && ref.ref_no.empty()) {
      refuseInput("Choose the pending bill of each 'Agst Ref' row.");
    }
    refs.push_back(std::move(ref));
  }
  return refs;
}

VoucherRequest requestFromBody(const json& body) {
  // Checks run in screen order and stop at the first refusal: type, number length, date, hub, both
  // ledgers, then the amounts.
  requireObject(body);
  VoucherRequest request;
  request.type_name = trimmed(textField(body, "voucher_type"));
  if (request.type_name.empty()) refuseInput("Choose the voucher type.");
  request.vch_no = trimmed(textField(body, "vch_no"));
  if (request.vch_no.size() > 100) refuseInput("A voucher number can have at most 100 characters.");

  auto date_text = trimmed(textField(body, "voucher_date"));
  // A voucher sent without a date is dated today on the local clock.
  if (date_text.empty()) date_text = platform::localDateToday();
  const auto date = domain::parseIsoDate(date_text);
  if (!date) refuseInput("The voucher date must be a date like 2025-04-01.");
  request.date = *date;

  if (hasValue(body, "hub_id")) {
    const auto hub = trimmed(textField(body, "hub_id"));
    // The "ALL" view cannot own a voucher.
    if (hub == "ALL" || hub == "all") {
      refuseInput(
          "A voucher cannot be saved in the 'All Branches' view. Choose a specific branch or hub from the top bar.");
    }
    // The hub must be all digits, at most 17 characters and positive, e.g. "3" passes while "03a"
    // or "0" is refused.
    if (hub.find_first_not_of("0123456789") != std::string::npos || hub.size() > 17 || std::atoll(hub.c_str()) <= 0) {
      refuseInput("The field hub_id must name a branch or hub by its id.");
    }
    request.hub_id = std::atoll(hub.c_str());
  }

  request.debit_ledger_id = ledgerIdField(body, "debit_ledger_id");
  request.credit_ledger_id = ledgerIdField(body, "credit_ledger_id");
  if (!hasValue(body, "amount") && !hasValue(body, "taxable_amount")) {
    refuseInput("Please fill mandatory fields! Enter the amount.");
  }
  request.amount = rupeesField(body, "amount", "Amount");
  if (hasValue(body, "taxable_amount")) request.taxable_amount = rupeesField(body, "taxable_amount", "Taxable amount");
  if (request.amount.value < 0 || (request.taxable_amount && request.taxable_amount->value < 0)) {
    refuseInput("The amount cannot be negative. Exchange the accounts instead.");
  }
  // Each amount is capped at half of kMaxAbsPaise.
  if (request.amount.value > domain::kMaxAbsPaise / 2 ||
      (request.taxable_amount && request.taxable_amount->value > domain::kMaxAbsPaise / 2)) {
    refuseInput("The amount is too large.");
  }
  request.narration = textField(body, "narration");
  request.refs = refsFromBody(body);
  // Any non-null bill_references counts as sent, even an empty list. On an alteration an empty
  // list therefore clears the references instead of keeping the stored ones.
  const auto refs = body.find("bill_references");
  request.refs_sent = refs != body.end() && !refs->is_null();
  request.is_optional = flagField(body, "is_optional");
  request.is_post_dated = flagField(body, "is_post_dated");
  return request;
}

// --- rules that need the company file ----------------------------------------------

std::int64_t gstRateCentiOf(const store::LedgerRow& ledger) {
  // The stored rate is a percentage and comes back in hundredths: 18 gives 1800 and 12.5 gives
  // 1250.
  const auto extra = parsedObject(ledger.extra_json);
  double rate = 0;
  try {
    rate = numberField(extra, "gst_rate", "GST rate");
  } catch (const UserError&) {
    rate = 0;  // an unreadable stored rate taxes nothing, as the screen reads it
  }
  // A rate that is not finite, is negative or is above 100 taxes nothing.
  if (!std::isfinite(rate) || rate < 0 || rate > 100) return 0;
  return std::llround(rate * 100);
}

domain::SupplyPlace supplyPlaceOfLedger(const store::LedgerRow& ledger, const std::string& home_state_code) {
  // The place of supply comes from the ledger's own GSTIN, state, country and registration type,
  // judged against the company's home state.
  const auto extra = parsedObject(ledger.extra_json);
  const auto gstin = textField(extra, "gstin");
  const auto state = textField(extra, "state");
  const auto country = textField(extra, "country");
  const auto registration = textField(extra, "registration_type");
  return domain::supplyPlaceOf({gstin, state, country, registration}, home_state_code);
}

std::int64_t requiredSystemLedger(store::Database& db, const std::string& key) {
  // Looks up a built-in GST ledger by its system key, e.g. "output_cgst", and refuses the voucher
  // if the company lacks it.
  const auto id = store::ledgerIdBySystemKey(db, key);
  if (!id) refuseInput("The company's built-in GST ledgers are missing; the voucher cannot be taxed.");
  return *id;
}

struct TypeRules {
  store::VoucherTypeRow type;
  AccountingKind kind;
  json extra;
};

TypeRules typeRulesFor(store::Database& db, const std::string& type_name) {
  // The kind comes from the type's parent first, then from the type's own name. This lets a
  // user-made type under a built-in accounting type work, while any other type is refused.
  const auto type = store::findVoucherTypeByName(db, type_name);
  if (!type) refuseInput("There is no voucher type named '" + domain::echoed(type_name) + "'.");
  auto kind = domain::accountingKindOf(type->parent_type);
  if (!kind) kind = domain::accountingKindOf(type->name);
  if (!kind) refuseInput("'" + type->name + "' is not a type of accounting voucher.");
  return {*type, *kind, parsedObject(type->extra_json)};
}

// The voucher type's own rules, which the screen applies too: zero-valued
// vouchers and narrations may be switched off per type.
void checkTypeRules(const TypeRules& rules, std::int64_t amount_paise, const std::string& narration) {
  // Only the literal "No" switches zero values off; a missing or other value allows them.
  if (textField(rules.extra, "allow_zero_value") == "No" && amount_paise == 0) {
    refuseInput("\u274c Rule Block: '" + rules.type.name + "' does not allow Zero-valued transactions!");
  }
  if (textField(rules.extra, "allow_narration") == "No") {
    const auto typed = trimmed(narration);
    // The screen fills in the type's default terms; only other text counts.
    if (!typed.empty() && typed != trimmed(textField(rules.extra, "default_terms"))) {
      refuseInput("'" + rules.type.name + "' does not allow a narration.");
    }
  }
}

store::LedgerRow requiredLedger(store::Database& db, std::int64_t id) {
  auto ledger = store::findLedger(db, id);
  if (!ledger) refuseInput("There is no ledger with id " + std::to_string(id) + ". Nothing was saved.");
  return *ledger;
}

struct Prepared {
  store::VoucherDraft draft;
  TypeRules rules;
  domain::AccountPair accounts;
  domain::AccountingBooking booking;
  std::vector<domain::RequestedRef> refs;
  std::int64_t gst_rate_centi = 0;
};

json refsJson(const std::vector<domain::RequestedRef>& refs) {
  json list = json::array();
  for (const auto& ref : refs) {
    list.push_back({{"type", ref.ref_type},
                    {"ref_no", ref.ref_no},
                    {"amount", domain::toJsonRupees({ref.amount_paise})},
                    {"due_date", ref.due_date}});
  }
  return list;
}

// Everything a save writes, checked; `existing` when altering (its own
// number and references do not count against it).
Prepared prepare(store::Database& db, const VoucherRequest& request, const Session& session,
                 const store::StoredVoucher* existing) {
  // typeRulesFor runs while out is built, so an unknown type is refused before any other check.
  Prepared out{.draft = {}, .rules = typeRulesFor(db, request.type_name), .accounts = {}, .booking = {}, .refs = {}};
  const auto kind = out.rules.kind;
  const auto date = domain::formatIsoDate(request.date);
  // GST kinds that were sent a taxable amount work from it; every other case works from the plain
  // amount. The zero-value rule is checked against this figure.
  const std::int64_t amount =
      domain::carriesGst(kind) && request.taxable_amount ? request.taxable_amount->value : request.amount.value;
  checkTypeRules(out.rules, amount, request.narration);

  // The check uses the screen's debit and credit ids, before they are mapped to first and second
  // accounts.
  if (request.debit_ledger_id == request.credit_ledger_id) {
    refuseInput("The same ledger cannot be on both sides of a voucher. Choose two different accounts.");
  }
  out.accounts = domain::accountsFromScreenSides(kind, request.debit_ledger_id, request.credit_ledger_id);
  // Both accounts must exist, or nothing is saved.
  const auto first = requiredLedger(db, out.accounts.first);
  const auto second = requiredLedger(db, out.accounts.second);

  std::optional<std::int64_t> hub = request.hub_id;
  if (hub && !store::hubExists(db, *hub)) refuseInput("There is no branch or hub with id " + std::to_string(*hub) + ".");
  // With no hub sent, the company's default hub is used.
  if (!hub) hub = store::defaultHubId(db);

  requireUnlockedDate(db, date);
  // On an alteration the old date must be unlocked too, so a voucher can be moved neither into nor
  // out of a locked period.
  if (existing && existing->date != date) requireUnlockedDate(db, existing->date);

  // Numbering: an empty number takes the type's next one; a number may be
  // used once per type within its numbering period (the financial year,
  // unless the type numbers continuously).
  std::string vch_no = request.vch_no;
  // An alteration sent without a number keeps its own. A new voucher with no number takes the
  // type's next one.
  if (vch_no.empty() && existing) vch_no = existing->vch_no;
  if (vch_no.empty()) vch_no = BooksService::nextNumberIn(db, out.rules.type, request.date).vch_no;
  const auto method = textField(out.rules.extra, "numbering_method");
  // An empty number is allowed only when the type's numbering method is "None", and then the
  // number checks below are skipped.
  if (vch_no.empty() && method != "None") refuseInput("Enter the voucher number: '" + out.rules.type.name + "' is numbered by hand.");
  if (!vch_no.empty()) {
    // On an alteration its own voucher id is excluded, so it does not clash with its own number.
    checkOutwardNumber(db, std::string(domain::accountingKindName(kind)), vch_no, date,
                       existing ? existing->voucher_id : 0);
    const bool yearly = textField(out.rules.extra, "numbering_period") != "Continuous";
    // The period is the financial year of the date, unless the type is set to "Continuous".
    const auto period = domain::numberingPeriodFor(request.date, yearly);
    if (store::voucherNumberTaken(db, out.rules.type.id, vch_no, period.from, period.to,
                                  existing ? existing->voucher_id : 0)) {
      throw UserError(UserError::Kind::Conflict, "Voucher No. " + vch_no + " of '" + out.rules.type.name +
                                                     "' already exists in this period. Nothing was saved.");
    }
  }

  // Tax: sales and purchase at the second account's rate, local or
  // interstate by the first account's state against the company's own;
  // an account abroad or in an SEZ is always interstate.
  domain::TaxLedgers tax_ledgers;
  bool local = true;
  std::string place_of_supply;
  if (domain::carriesGst(kind)) {
    // The GST rate comes from the second account, while local or interstate comes from the first
    // account's GSTIN and state.
    out.gst_rate_centi = gstRateCentiOf(second);
    checkRateOnDate(out.gst_rate_centi, date, "The GST rate of ledger '" + second.name + "'");
    const auto home = domain::homeStateCode(store::readCompanyInfo(db, "gstin").value_or(""),
                                            store::readCompanyInfo(db, "state").value_or(""));
    const auto supply = supplyPlaceOfLedger(first, home);
    local = supply.local;
    place_of_supply = supply.place_of_supply;
    // At a zero rate no tax ledgers are looked up, so a company without them can still save
    // untaxed vouchers.
    if (out.gst_rate_centi > 0) {
      // Sales uses the output ledgers; every other GST kind uses the input ones.
      const std::string side = kind == AccountingKind::Sales ? "output_" : "input_";
      tax_ledgers = {requiredSystemLedger(db, side + "cgst"), requiredSystemLedger(db, side + "sgst"),
                     requiredSystemLedger(db, side + "igst")};
    }
  }
  out.booking = domain::bookAccountingVoucher(kind, out.accounts, amount, out.gst_rate_centi, local, tax_ledgers);

  // Bill-wise references belong to the second account, the party. An
  // alteration that does not send them keeps the party's references as
  // they were; they cannot follow the voucher to another party.
  out.refs = request.refs;
  // Stored references are kept only when the body omitted them and the party is unchanged. They
  // are re-read through refsFromBody, so they pass the same row checks as new ones.
  if (existing && !request.refs_sent && existing->party_ledger_id == second.id) {
    out.refs = refsFromBody(parsedObject(existing->extra_json));
  }
  for (auto& ref : out.refs) {
    // A New Ref or Advance row without a number is named after the voucher, e.g. bill "R/12" for
    // voucher R/12.
    if (ref.ref_no.empty() && (ref.ref_type == "New Ref" || ref.ref_type == "Advance")) ref.ref_no = vch_no;
  }
  if (!out.refs.empty()) {
    // The voucher being altered is left out of the open bills, so its own earlier allocations are
    // not counted twice.
    const auto open = openBillsOf(db, second, existing ? std::optional(existing->voucher_id) : std::nullopt);
    // The references are checked against the second account's posting, which is the amount they
    // must account for.
    if (const auto problem = domain::checkReferences(out.refs, out.booking.second_posting_paise, open, second.name)) {
      refuseInput(*problem);
    }
  }

  auto& draft = out.draft;
  draft.voucher_type_id = out.rules.type.id;
  draft.vch_no = vch_no;
  draft.date = date;
  draft.hub_id = hub;
  const auto today = platform::localDateToday();
  // An optional voucher stays optional. A post-dated flag takes effect only if the date is after
  // today; on an earlier date the voucher saves as normal. ISO dates compare correctly as text.
  draft.status = request.is_optional                         ? "optional"
                 : request.is_post_dated && date > today ? "post-dated"
                                                            : "normal";
  draft.party_ledger_id = second.id;
  draft.total_paise = out.booking.total_paise;
  draft.narration = request.narration;
  draft.place_of_supply = place_of_supply;
  // An alteration keeps the original creator but stamps the current time.
  draft.created_by = existing ? existing->created_by : session.user;
  draft.created_at = platform::utcTimestamp(platform::unixSecondsNow());
  for (const auto& posting : out.booking.postings) draft.postings.push_back({posting.ledger_id, posting.amount_paise});
  // References arrive positive and take the sign of the second account's posting. E.g. a second
  // posting of -1,00,000 paise turns a 1,000-rupee Agst Ref into -1,00,000 paise.
  const std::int64_t sign = out.booking.second_posting_paise < 0 ? -1 : 1;
  for (const auto& ref : out.refs) {
    draft.bill_refs.push_back({second.id, ref.ref_type, ref.ref_no, ref.due_date, sign * ref.amount_paise});
  }
  if (domain::carriesGst(kind)) {
    // One lump-sum line, so the GST returns read accounting invoices from
    // the same lines as item invoices.
    store::DocumentLine line;
    line.kind = "ledger";
    line.ledger_id = second.id;
    line.name = second.name;
    line.hsn_code = textField(parsedObject(second.extra_json), "hsn_code");
    line.unit = "L/S";
    line.gst_rate_centi = out.gst_rate_centi;
    line.taxable_paise = out.booking.taxable_paise;
    line.cgst_paise = out.booking.cgst_paise;
    line.sgst_paise = out.booking.sgst_paise;
    line.igst_paise = out.booking.igst_paise;
    draft.lines.push_back(std::move(line));
  }

  // The debit and credit ids are worked out again from the first and second accounts, so the
  // stored screen sides follow the kind's mapping.
  const auto sides = domain::screenSidesOf(kind, out.accounts);
  const auto rupees = [](std::int64_t paise) { return domain::toJsonRupees({paise}); };
  // What the shared voucher calls answer beside the standard columns: the
  // two accounts in the screen's sense, the flags and the tax figures.
  draft.extra_json = json{{"entry_mode", "accounting"},
                          {"kind", std::string(domain::accountingKindName(kind))},
                          {"ledger_id", second.id},
                          {"secondary_ledger_id", first.id},
                          {"debit_ledger_id", sides.debit_ledger_id},
                          {"credit_ledger_id", sides.credit_ledger_id},
                          {"taxable_amount", rupees(out.booking.taxable_paise)},
                          {"gst_rate", static_cast<double>(out.gst_rate_centi) / 100.0},
                          {"cgst_amount", rupees(out.booking.cgst_paise)},
                          {"sgst_amount", rupees(out.booking.sgst_paise)},
                          {"igst_amount", rupees(out.booking.igst_paise)},
                          {"is_optional", request.is_optional},
                          {"is_post_dated", request.is_post_dated},
                          {"bill_references", refsJson(out.refs)}}
                         .dump();
  return out;
}

}  // namespace

SavedAccountingVoucher AccountingVoucherService::create(std::int64_t company_id, const Session& session,
                                                        const json& body) {
  // Rights are checked before the company is opened; createIn repeats them for callers that
  // already hold a database.
  requireEditRight(session, EditRight::Add);
  requireVoucherScreen(session);
  const auto company = openCompany(databases_, company_id);
  // Parsing, checking, posting and logging all run inside one writer call.
  return company->withWriter([&](store::Database& db) { return createIn(db, session, body); });
}

SavedAccountingVoucher AccountingVoucherService::createIn(store::Database& db, const Session& session,
                                                          const json& body) {
  requireEditRight(session, EditRight::Add);
  requireVoucherScreen(session);
  const auto request = requestFromBody(body);
  const auto prepared = prepare(db, request, session, nullptr);
  // The voucher is posted first, so the log can record the stored voucher as its after-state.
  const auto id = store::postVoucher(db, prepared.draft);
  logVoucherChange(db, session, "create", id, prepared.rules.type.name, prepared.draft.vch_no, nullptr,
                   voucherRecord(db, id));
  return SavedAccountingVoucher{id, prepared.draft.vch_no, prepared.rules.type.name, prepared.draft.status};
}

SavedAccountingVoucher AccountingVoucherService::alter(std::int64_t company_id, const Session& session,
                                                       const std::string& reference, const json& body) {
  // The body is parsed and checked before the company is opened, so a malformed body costs no
  // write lock.
  requireEditRight(session, EditRight::Edit);
  requireVoucherScreen(session);
  const auto request = requestFromBody(body);
  const auto wanted = trimmed(reference);
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    // The reference is resolved with the body's voucher type, inside the same transaction that
    // replaces the voucher.
    const auto existing = *store::findVoucher(db, resolveVoucherReference(db, wanted, request.type_name));
    // Only vouchers this entry saved carry entry_mode "accounting"; vouchers from other screens
    // are refused.
    if (textField(parsedObject(existing.extra_json), "entry_mode") != "accounting") {
      refuseInput("Voucher " + existing.vch_no +
                  " was not entered in the accounting voucher entry; alter it on its own screen. Nothing was changed.");
    }
    if (existing.status == "cancelled") refuseInput("Voucher " + wanted + " is cancelled and cannot be altered.");
    // The before-record is read before replaceVoucher, so the log holds both states.
    const auto before = voucherRecord(db, existing.voucher_id);
    const auto prepared = prepare(db, request, session, &existing);
    store::replaceVoucher(db, existing.voucher_id, prepared.draft);
    logVoucherChange(db, session, "alter", existing.voucher_id, prepared.rules.type.name, prepared.draft.vch_no,
                     before, voucherRecord(db, existing.voucher_id));
    return SavedAccountingVoucher{existing.voucher_id, prepared.draft.vch_no, prepared.rules.type.name,
                                  prepared.draft.status};
  });
}

json AccountingVoucherService::pendingBills(std::int64_t company_id, std::int64_t ledger_id) {
  // Post-dated vouchers are caught up before reading, so bills from vouchers whose date has
  // arrived are listed.
  books_.catchUpPostDated(company_id);
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto ledger = store::findLedger(db, ledger_id);
    if (!ledger) throw UserError(UserError::Kind::NotFound, "This ledger was not found.");
    json list = json::array();
    // Each open bill of the ledger is turned into its JSON row by pendingBillJson.
    for (const auto& bill : openBillsOf(db, *ledger)) list.push_back(pendingBillJson(bill));
    return list;
  });
}

std::optional<json> accountingVoucherPrint(store::Database& db, std::int64_t voucher_id) {
  // Returns nothing for a missing voucher, for one not saved by this entry, or for one whose
  // stored kind is unknown.
  const auto found = store::findVoucher(db, voucher_id);
  if (!found) return std::nullopt;
  const auto& head = *found;
  const auto extra = parsedObject(head.extra_json);
  if (textField(extra, "entry_mode") != "accounting") return std::nullopt;
  const auto kind = domain::accountingKindOf(textField(extra, "kind"));
  if (!kind) return std::nullopt;
  // Gives an empty name when the field is missing, is not an integer, or names no ledger.
  const auto ledger_name = [&](std::string_view field) -> std::string {
    const auto found = extra.find(std::string(field));
    if (found == extra.end() || !found->is_number_integer()) return "";
    const auto ledger = store::findLedger(db, found->get<std::int64_t>());
    return ledger ? ledger->name : "";
  };
  // ledger_id holds the second account; a missing id looks up 0.
  const auto second = store::findLedger(db, extra.value("ledger_id", std::int64_t{0}));
  const auto second_extra = second ? parsedObject(second->extra_json) : json::object();

  json invoice = {{"voucher_id", head.voucher_id},
                  {"unique_id", "VCH-" + std::to_string(head.voucher_id)},
                  {"vch_no", head.vch_no},
                  {"vch_date", head.date},
                  {"voucher_type", head.type_name},
                  {"total_amount", domain::toJsonRupees({head.total_paise})},
                  {"narration", head.narration},
                  {"status", head.status}};
  json items = json::array();
  // These kinds print as a two-account sheet; the rest print as an invoice.
  const bool sheet = *kind == AccountingKind::Receipt || *kind == AccountingKind::Payment ||
                     *kind == AccountingKind::Contra || *kind == AccountingKind::Journal;
  if (sheet) {
    // The sheet picks its layout by the kind ("Receipt"...), and prints the
    // cash or bank account as `ledger_name`: Dr on a receipt, Cr on the
    // others, with the other account as `party_name`.
    invoice["vch_type"] = std::string(domain::accountingKindName(*kind));
    const bool receipt = *kind == AccountingKind::Receipt;
    // On a receipt the debit side is printed as ledger_name and the credit side as party_name; on
    // the other sheet kinds the sides swap.
    invoice["ledger_name"] = ledger_name(receipt ? "debit_ledger_id" : "credit_ledger_id");
    invoice["party_name"] = ledger_name(receipt ? "credit_ledger_id" : "debit_ledger_id");
    invoice["account_name"] = invoice["ledger_name"];
    invoice["particulars"] = invoice["party_name"];
  } else {
    // The invoice layout: the first account is the buyer or seller, and
    // the second account one lump-sum line taxed at its rate.
    invoice["vch_type"] = head.type_name;
    // The first account, stored as secondary_ledger_id, supplies the address, state, GSTIN and
    // mobile of the invoice head.
    const auto first = store::findLedger(db, extra.value("secondary_ledger_id", std::int64_t{0}));
    const auto first_extra = first ? parsedObject(first->extra_json) : json::object();
    invoice["ledger_name"] = first ? first->name : "";
    invoice["party_name"] = invoice["ledger_name"];
    for (const char* field : {"address", "state", "gstin", "mobile_no"}) invoice[field] = textField(first_extra, field);
    invoice["gst_no"] = invoice["gstin"];
    // A single line for the second account: quantity 1, with rate and amount both equal to the
    // stored taxable amount.
    items.push_back({{"item_name", second ? second->name : ""},
                     {"hsn_code", textField(second_extra, "hsn_code")},
                     {"qty", 1},
                     {"unit", "L/S"},
                     {"rate", extra.value("taxable_amount", 0.0)},
                     {"amount", extra.value("taxable_amount", 0.0)},
                     {"discount", 0},
                     {"tax_percent", extra.value("gst_rate", 0.0)}});
  }
  return json{{"invoice", invoice}, {"items", items}};
}

}  // namespace tavrello::app
