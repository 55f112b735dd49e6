#include "app/invoice_service.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdlib>
#include <optional>
#include <set>

#include "app/edit_rights.hpp"
#include "app/gst_document_rules.hpp"
#include "app/invoice_sources.hpp"
#include "app/open_company.hpp"
#include "app/party_terms.hpp"
#include "app/returns_at_cost.hpp"
#include "app/record_fields.hpp"
#include "app/user_error.hpp"
#include "app/voucher_service.hpp"
#include "domain/batch_expiry.hpp"
#include "domain/echo_text.hpp"
#include "domain/calendar.hpp"
#include "domain/decimal_figure.hpp"
#include "domain/gst_rates.hpp"
#include "domain/gst_state.hpp"
#include "domain/gst_tax.hpp"
#include "domain/money.hpp"
#include "domain/numbering.hpp"
#include "platform/clock.hpp"
#include "store/books_store.hpp"
#include "store/company_schema.hpp"
#include "store/masters_store.hpp"
#include "store/reports_store.hpp"
#include "store/price_list_store.hpp"
#include "store/settings_store.hpp"
#include "store/vouchers_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

json objectOf(const std::string& text) {
  auto value = json::parse(text, nullptr, /*allow_exceptions=*/false);
  return value.is_object() ? value : json::object();
}

std::string textOf(const json& record, const char* name) {
  const auto found = record.find(name);
  if (found == record.end() || found->is_null()) return "";
  if (found->is_string()) return found->get<std::string>();
  if (found->is_number_integer()) return found->dump();
  return "";
}

std::string trimmedText(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// How each document type books: which side the party is on, and whether it
// is on the sales side (sales account, output GST) or the purchase side.
struct Direction {
  int party_sign;   // +1: party debited (Sales, Debit Note, Rejection Out)
  bool sales_side;  // sales account and output GST, else purchase and input
};

std::optional<Direction> directionOf(const std::string& parent_type) {
  if (parent_type == "Sales") return Direction{+1, true};
  if (parent_type == "Credit Note" || parent_type == "Rejection In") return Direction{-1, true};
  if (parent_type == "Purchase") return Direction{-1, false};
  if (parent_type == "Debit Note" || parent_type == "Rejection Out") return Direction{+1, false};
  return std::nullopt;
}

// A number from the screen: a JSON number, or numeric text ("12.5", " 3 ");
// empty text and null are absent. Anything else is refused by the caller.
enum class NumberRead { Absent, Ok, Bad };
NumberRead readNumber(const json& record, const char* name, double& out) {
  const auto found = record.find(name);
  if (found == record.end() || found->is_null()) return NumberRead::Absent;
  if (found->is_number()) {
    out = found->get<double>();
    return std::isfinite(out) ? NumberRead::Ok : NumberRead::Bad;
  }
  if (found->is_string()) {
    const auto text = trimmedText(found->get<std::string>());
    if (text.empty()) return NumberRead::Absent;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(out)) return NumberRead::Bad;
    if (text.find_first_of("xXpPnNiI") != std::string::npos) return NumberRead::Bad;  // hex, nan, inf
    return NumberRead::Ok;
  }
  return NumberRead::Bad;
}

// A figure of the screen (JSON number or numeric text) in micro units, read
// as the screen reads it (domain/decimal_figure); empty text and null are
// absent.
NumberRead readFigure(const json& record, const char* name, std::int64_t& micro) {
  const auto found = record.find(name);
  if (found == record.end() || found->is_null()) return NumberRead::Absent;
  std::optional<std::int64_t> read;
  if (found->is_number()) {
    read = domain::numberToMicro(found->get<double>());
  } else if (found->is_string()) {
    const auto text = trimmedText(found->get<std::string>());
    if (text.empty()) return NumberRead::Absent;
    read = domain::decimalTextToMicro(text);
  }
  if (!read) return NumberRead::Bad;
  micro = *read;
  return NumberRead::Ok;
}

// A stored fixed-point column from a micro figure (the column keeps a
// coarser scale for reports; the exact figure rides in the line's extra).
std::int64_t coarser(std::int64_t micro, std::int64_t micro_per_step) {
  return domain::divideRoundingHalfAwayFromZero(micro, micro_per_step);
}

std::string lineLabel(std::size_t index) { return "Line " + std::to_string(index + 1); }

// One checked line of the body.
struct CheckedLine {
  bool is_ledger = false;
  std::int64_t id = 0;  // item or ledger
  std::string name;
  std::string description;
  std::string hsn_code;
  std::string unit;
  std::string batch;   // goods: the batch the goods move in; empty for none
  std::string expiry;  // goods: the batch's expiry month ("YYYY-MM") or date
  domain::TaxLineInput tax;
};

constexpr std::int64_t kMicro = domain::kMicroPerUnit;
constexpr std::int64_t kMaxQuantityMicro = 1'000'000'000LL * kMicro;
constexpr std::int64_t kMaxRateMicro = 100'000'000'000LL * kMicro;  // rupees
constexpr std::int64_t kHundredMicro = 100 * kMicro;

CheckedLine checkLine(store::Database& db, const json& record, std::size_t index) {
  const auto label = lineLabel(index);
  if (!record.is_object()) refuseInput(label + " is not a line record.");
  CheckedLine line;
  line.name = trimmedText(textOf(record, "item_name"));
  if (line.name.empty()) refuseInput(label + " has no item or ledger name.");
  line.unit = trimmedText(textOf(record, "unit"));
  line.is_ledger = line.unit == "L/S";

  std::int64_t tax_percent = 0;
  if (readFigure(record, "tax_percent", tax_percent) == NumberRead::Bad || tax_percent < 0 ||
      tax_percent > kHundredMicro) {
    refuseInput(label + " (" + domain::echoed(line.name) + "): the GST rate must be a number from 0 to 100.");
  }
  line.tax.gst_rate_micro = tax_percent;
  line.tax.is_ledger = line.is_ledger;

  if (line.is_ledger) {
    const auto ledger_id = store::ledgerIdByName(db, line.name);
    if (!ledger_id) refuseInput(label + ": there is no ledger named '" + domain::echoed(line.name) + "'. Create it first.");
    line.id = *ledger_id;
    // A service or charge is reported under its ledger's SAC, as goods are
    // under their item's HSN.
    line.hsn_code = trimmedText(textOf(objectOf(store::findLedger(db, *ledger_id)->extra_json), "hsn_code"));
    std::int64_t amount = 0;
    auto read = readFigure(record, "rate", amount);
    if (read == NumberRead::Absent) read = readFigure(record, "total", amount);
    if (read != NumberRead::Ok || std::llabs(amount) > kMaxRateMicro) {
      refuseInput(label + " (" + domain::echoed(line.name) + "): the amount must be a number.");
    }
    line.tax.amount_paise = domain::microRupeesToPaise(amount);
    if (line.tax.amount_paise == 0) refuseInput(label + " (" + domain::echoed(line.name) + "): the amount must not be zero.");
    const auto rcm = record.find("is_rcm");
    line.tax.is_rcm = rcm != record.end() && ((rcm->is_number() && rcm->get<double>() == 1) ||
                                              (rcm->is_boolean() && rcm->get<bool>()) ||
                                              (rcm->is_string() && rcm->get<std::string>() == "1"));
    return line;
  }

  const auto item_id = store::itemIdByName(db, line.name);
  if (!item_id) refuseInput(label + ": there is no item named '" + domain::echoed(line.name) + "'. Create it first.");
  line.id = *item_id;
  const json item = objectOf(store::findItem(db, *item_id)->extra_json);
  line.description = textOf(record, "description");
  line.hsn_code = trimmedText(textOf(item, "hsn_code"));
  if (line.unit.empty()) line.unit = textOf(item, "unit");
  if (line.unit.empty()) line.unit = "Nos";

  std::int64_t qty = 0, rate = 0, discount = 0;
  if (readFigure(record, "qty", qty) != NumberRead::Ok || qty <= 0 || qty > kMaxQuantityMicro) {
    refuseInput(label + " (" + domain::echoed(line.name) + "): the quantity must be a number above zero.");
  }
  if (readFigure(record, "rate", rate) == NumberRead::Bad || rate < 0 || rate > kMaxRateMicro) {
    refuseInput(label + " (" + domain::echoed(line.name) + "): the rate must be a number, zero or more.");
  }
  auto discount_read = readFigure(record, "discount_percent", discount);
  if (discount_read == NumberRead::Absent) discount_read = readFigure(record, "discount", discount);
  if (discount_read == NumberRead::Bad || discount < 0 || discount > kHundredMicro) {
    refuseInput(label + " (" + domain::echoed(line.name) + "): the discount must be a percentage from 0 to 100.");
  }
  line.batch = trimmedText(textOf(record, "batch_no"));
  line.expiry = trimmedText(textOf(record, "expiry_date"));
  if (line.batch.size() > 60) refuseInput(label + " (" + domain::echoed(line.name) + "): the batch number is too long.");
  if (!line.expiry.empty() && !domain::batchExpiryDay(line.expiry)) {
    refuseInput(label + " (" + domain::echoed(line.name) + "): the expiry must be a month like 2026-03.");
  }
  line.tax.qty_micro = qty;
  line.tax.rate_micro = rate;
  line.tax.discount_micro = discount;
  if (!domain::goodsAmountPaise(qty, rate, discount)) {
    refuseInput(label + " (" + domain::echoed(line.name) + "): quantity x rate is too large for one line.");
  }
  return line;
}

// The rate must be one the law had on the invoice's date.
void checkLineRateOnDate(const CheckedLine& line, std::size_t index, const std::string& date) {
  const auto label = lineLabel(index) + " (" + domain::echoed(line.name) + ")";
  const std::int64_t micro_per_centi = kMicro / 100;  // hundredths of a percent
  if (line.tax.gst_rate_micro % micro_per_centi != 0) {
    refuseInput(label + ": the GST rate must be one of " + domain::gst::knownGstRatesText() + " percent.");
  }
  checkRateOnDate(line.tax.gst_rate_micro / micro_per_centi, date, label);
}

// Header fields that have columns of their own (or are not stored); every
// other field of the body is kept in the voucher's extra record.
const std::set<std::string>& headerColumns() {
  static const std::set<std::string> names = {
      "company_id", "hub_id", "vch_type", "vch_no", "party_name", "ledger_id", "total_amount",
      "voucher_date", "items", "narration", "edit_vch_no", "send_whatsapp"};
  return names;
}

// The sale is saved either way; the user is told when the party now owes
// more than its credit limit, so the next sale can wait for a receipt.
std::string creditLimitWarning(store::Database& db, const store::LedgerRow& party) {
  const auto limit = partyTermsOf(party.extra_json).credit_limit_paise;
  if (limit <= 0) return "";
  // "9999-99-99" sorts after every date: the balance over all days.
  const auto balance = party.opening_paise + store::ledgerPostedBefore(db, party.id, "9999-99-99");
  if (balance <= limit) return "";
  return "\u26a0\ufe0f " + party.name + " now owes \u20b9 " + domain::formatRupeesIndian({balance}) +
         ", past its credit limit of \u20b9 " + domain::formatRupeesIndian({limit}) + ".";
}

std::string addDays(const std::string& date, std::int64_t days) {
  const auto day = domain::parseIsoDate(date);
  if (!day || days <= 0 || days > 3650) return "";
  // Civil-from-days arithmetic on the proleptic Gregorian calendar.
  auto toDays = [](int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
  };
  std::int64_t z = toDays(day->year, day->month, day->day) + days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return domain::formatIsoDate({y, m, d});
}

std::int64_t systemLedger(store::Database& db, const char* key) {
  auto& query = db.cached("SELECT ledger_id FROM ledgers WHERE system_key = ?1");
  query.bindAll(std::string_view(key));
  std::optional<std::int64_t> id;
  if (query.step()) id = query.columnInt64(0);
  query.reset();
  if (!id) throw UserError(UserError::Kind::Unavailable, "The company's built-in ledgers are missing; restore them first.");
  return *id;
}

bool settingOn(const json& settings, const char* name) {
  const auto found = settings.find(name);
  if (found == settings.end()) return false;
  if (found->is_boolean()) return found->get<bool>();
  if (found->is_number()) return found->get<double>() != 0;
  if (found->is_string()) return found->get<std::string>() == "true" || found->get<std::string>() == "Yes";
  return false;
}

// The numbering period of a type (its financial year unless continuous).
domain::NumberingPeriod numberingPeriodOf(const store::VoucherTypeRow& type, const std::string& date) {
  const auto extra = objectOf(type.extra_json);
  const bool yearly = extra.value("numbering_period", std::string("Yearly")) != "Continuous";
  return domain::numberingPeriodFor(*domain::parseIsoDate(date), yearly);
}

void addPosting(std::map<std::int64_t, std::int64_t>& postings, std::int64_t ledger_id, std::int64_t amount) {
  if (amount != 0) postings[ledger_id] += amount;
}

// The challan an invoice bills (by "VCH-{id}" or its number): a delivery
// note for a sale, a receipt note for a purchase, of the same party, not
// cancelled, and billed by no other invoice.
std::int64_t billedChallan(store::Database& db, const std::string& reference, const std::string& parent,
                           std::int64_t party_id, std::int64_t invoice_id) {
  const char* kind = parent == "Sales" ? "Delivery Note" : parent == "Purchase" ? "Receipt Note" : nullptr;
  if (!kind) refuseInput("Only a sales invoice bills a delivery note, and only a purchase invoice a receipt note.");
  const auto id = resolveVoucherReference(db, reference, kind);
  const auto challan = store::findVoucher(db, id);
  const auto& challan_kind = challan->parent_type.empty() ? challan->type_name : challan->parent_type;
  if (challan_kind != kind) refuseInput("Voucher " + challan->vch_no + " is not a " + kind + ". Nothing was saved.");
  if (challan->status != "normal") {
    refuseInput("Challan " + challan->vch_no + " is " + challan->status + "; it cannot be billed. Nothing was saved.");
  }
  if (challan->party_ledger_id != party_id) {
    refuseInput("Challan " + challan->vch_no + " was made out to " + challan->party_name +
                ", not to this invoice's party. Nothing was saved.");
  }
  if (const auto other = store::challanBilledBy(db, id, invoice_id)) {
    refuseInput("Challan " + challan->vch_no + " is already billed by invoice " + *other + ". Nothing was saved.");
  }
  return id;
}

// The challan moved its goods when they left or arrived; the invoice that
// bills it moves only what goes beyond the challan's quantity of each item
// (valued in proportion), so billed goods move once.
void releaseBilledQuantities(std::vector<store::MovementLine>& movements,
                             const std::vector<store::DocumentLine>& challan_lines) {
  std::map<std::int64_t, std::int64_t> unbilled;  // item -> thousandths the challan moved
  for (const auto& line : challan_lines) {
    if (line.item_id) unbilled[*line.item_id] += std::llabs(line.qty_milli);
  }
  std::vector<store::MovementLine> kept;
  for (auto movement : movements) {
    auto& left = unbilled[movement.item_id];
    const std::int64_t qty = std::llabs(movement.qty_milli);
    const std::int64_t billed = std::min(qty, left);
    left -= billed;
    if (billed == qty) continue;
    const std::int64_t moved = qty - billed;
    movement.value_paise =
        domain::divideRoundingHalfAwayFromZero(static_cast<__int128>(movement.value_paise) * moved, qty);
    movement.qty_milli = movement.qty_milli < 0 ? -moved : moved;
    kept.push_back(std::move(movement));
  }
  movements = std::move(kept);
}

}  // namespace

SavedInvoice InvoiceService::save(std::int64_t company_id, const Session& session, const json& body) {
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) { return saveIn(db, company_id, session, body); });
}

SavedInvoice InvoiceService::saveIn(store::Database& db, std::int64_t company_id, const Session& session,
                                    const json& body) {
  if (!body.is_object()) refuseInput("The invoice must be a JSON object.");

  // --- Header fields that need no database ---
  const std::string type_name = trimmedText(textOf(body, "vch_type"));
  if (type_name.empty()) refuseInput("Say which voucher type (vch_type) the invoice is.");
  const std::string date_text = textOf(body, "voucher_date");
  const auto day = domain::parseIsoDate(date_text);
  if (!day) refuseInput("The voucher date must be a date like 2025-04-01.");
  if (day->year < 2000 || day->year > 2099) refuseInput("The voucher date must lie between the years 2000 and 2099.");
  const std::string date = domain::formatIsoDate(*day);

  std::int64_t total_micro = 0;
  // The reader refuses figures of a million crore (1e12) or more.
  if (readFigure(body, "total_amount", total_micro) != NumberRead::Ok) {
    refuseInput("The invoice total (total_amount) must be a number.");
  }
  const std::int64_t total_paise = domain::microRupeesToPaise(total_micro);
  if (total_paise < 0) refuseInput("The invoice total cannot be negative.");

  const auto items = body.find("items");
  if (items == body.end() || !items->is_array()) refuseInput("The invoice's lines (items) must be a list.");
  if (items->empty()) refuseInput("Please add at least one Item or Service Ledger!");
  if (items->size() > 5000) refuseInput("An invoice can have at most 5000 lines.");

  std::optional<std::int64_t> sent_hub;
  if (body.contains("hub_id") && !body["hub_id"].is_null() && textOf(body, "hub_id") != "") {
    if (body["hub_id"].is_string() && trimmedText(body["hub_id"].get<std::string>()) == "ALL") {
      refuseInput("Choose a branch in the top bar: a voucher cannot be saved in the All Branches view.");
    }
    sent_hub = idOf(body["hub_id"]);
    if (!sent_hub) refuseInput("The branch (hub_id) must be a branch's number.");
  }

  std::string edit_reference;
  if (body.contains("edit_vch_no") && !body["edit_vch_no"].is_null()) {
    edit_reference = trimmedText(textOf(body, "edit_vch_no"));
  }
  const bool altering = !edit_reference.empty();
  requireEditRight(session, altering ? EditRight::Edit : EditRight::Add);

  {
    // --- Masters the body names ---
    const auto type = store::findVoucherTypeByName(db, type_name);
    if (!type) refuseInput("There is no voucher type named '" + domain::echoed(type_name) + "'.");
    auto direction = directionOf(type->parent_type);
    if (!direction) direction = directionOf(type->name);
    if (!direction) {
      refuseInput("'" + domain::echoed(type_name) + "' is not an invoice type: use Sales, Purchase, Credit Note, Debit Note, "
                  "Rejection In or Rejection Out, or a type under one of them.");
    }
    const std::string parent = directionOf(type->parent_type) ? type->parent_type : type->name;
    requireScreen(session, screensOfVoucherType(parent));
    const auto type_extra = objectOf(type->extra_json);

    std::optional<std::int64_t> party_id;
    if (body.contains("ledger_id") && !body["ledger_id"].is_null() && textOf(body, "ledger_id") != "") {
      party_id = idOf(body["ledger_id"]);
      if (!party_id || !store::findLedger(db, *party_id)) refuseInput("The party ledger (ledger_id) does not exist.");
    } else {
      const auto party_name = trimmedText(textOf(body, "party_name"));
      if (party_name.empty()) refuseInput("Party Name is missing!");
      party_id = store::ledgerIdByName(db, party_name);
      if (!party_id) refuseInput("There is no ledger named '" + domain::echoed(party_name) + "'. Create the party first.");
    }
    const auto party = *store::findLedger(db, *party_id);
    const json party_record = objectOf(party.extra_json);

    std::int64_t hub_id = 0;
    if (sent_hub) {
      if (!store::hubExists(db, *sent_hub)) refuseInput("The branch (hub_id) does not exist.");
      hub_id = *sent_hub;
    } else if (const auto main = store::defaultHubId(db)) {
      hub_id = *main;
    }

    std::vector<CheckedLine> lines;
    lines.reserve(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
      lines.push_back(checkLine(db, (*items)[i], i));
      checkLineRateOnDate(lines.back(), i, date);
    }

    // --- Zero-value rule of the voucher type ---
    if (total_paise == 0 && textOf(type_extra, "allow_zero_value") == "No") {
      refuseInput("❌ Rule Block: '" + type->name + "' Voucher Type does not allow Zero-valued transactions!");
    }

    // --- Tax, as the entry screen computes it, in paise ---
    const auto info = store::readAllCompanyInfo(db);
    const auto info_text = [&](const char* key) {
      const auto found = info.find(key);
      return found == info.end() ? std::string() : found->second;
    };
    const auto home = domain::homeStateCode(info_text("gstin"), info_text("state"));
    std::string party_gstin = textOf(party_record, "gstin");
    if (party_gstin.empty()) party_gstin = textOf(body, "gst_no");
    const std::string party_state = textOf(party_record, "state");
    const std::string party_country = textOf(party_record, "country");
    const std::string party_registration = textOf(party_record, "registration_type");
    const auto supply = domain::supplyPlaceOf({party_gstin, party_state, party_country, party_registration}, home);
    const bool local = supply.local;
    const std::string& place = supply.place_of_supply;

    std::vector<domain::TaxLineInput> inputs;
    for (const auto& line : lines) inputs.push_back(line.tax);
    const auto tax = domain::computeDocumentTax(inputs, local);

    // The screen rounds nothing but the grand total (with auto round-off)
    // and shows figures to the paisa, so its total may differ from the sum
    // of our rounded lines by a paisa a line, plus up to half a rupee when
    // it rounds the total. More than that is a different invoice.
    const auto settings_text = store::readSettingsRecord(db);
    const json settings = settings_text ? objectOf(*settings_text) : json::object();
    const bool rejection = parent == "Rejection In" || parent == "Rejection Out";
    const bool auto_round = !rejection && settingOn(settings, "enableAutoRoundOff");
    const std::int64_t tolerance = static_cast<std::int64_t>(lines.size()) + 1 + (auto_round ? 50 : 0);
    const std::int64_t difference = total_paise - tax.exactTotalPaise();
    if (std::llabs(difference) > tolerance) {
      refuseInput("The invoice total does not match its lines: the lines come to ₹" +
                  domain::formatRupeesIndian({tax.exactTotalPaise()}) + " but the total sent is ₹" +
                  domain::formatRupeesIndian({total_paise}) + ". Nothing was saved.");
    }

    // --- Postings ---
    const int p = direction->party_sign;
    const bool sales = direction->sales_side;
    std::map<std::int64_t, std::int64_t> postings;
    addPosting(postings, *party_id, p * total_paise);
    const auto goods_ledger = systemLedger(db, sales ? "sales" : "purchase");
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto& result = tax.lines[i];
      addPosting(postings, lines[i].is_ledger ? lines[i].id : goods_ledger, -p * result.amount_paise);
    }
    const char* side = sales ? "output" : "input";
    const auto tax_ledger = [&](const char* head) { return systemLedger(db, (std::string(side) + "_" + head).c_str()); };
    if (tax.cgst_paise) addPosting(postings, tax_ledger("cgst"), -p * tax.cgst_paise);
    if (tax.sgst_paise) addPosting(postings, tax_ledger("sgst"), -p * tax.sgst_paise);
    if (tax.igst_paise) addPosting(postings, tax_ledger("igst"), -p * tax.igst_paise);
    // Reverse charge on the purchase side: the tax the supplier did not
    // charge is owed by us (output ledgers) and claimed back as input
    // credit (input ledgers); the party's amount does not change. On the
    // sales side the buyer pays it, so nothing is booked here.
    if (!sales) {
      const std::pair<const char*, std::int64_t> heads[] = {
          {"cgst", tax.rcm_cgst_paise}, {"sgst", tax.rcm_sgst_paise}, {"igst", tax.rcm_igst_paise}};
      for (const auto& [head, amount] : heads) {
        if (amount == 0) continue;
        addPosting(postings, systemLedger(db, (std::string("input_") + head).c_str()), -p * amount);
        addPosting(postings, systemLedger(db, (std::string("output_") + head).c_str()), p * amount);
      }
    }
    addPosting(postings, systemLedger(db, "round_off"), -p * difference);

    store::VoucherDraft draft;
    draft.voucher_type_id = type->id;
    draft.date = date;
    draft.hub_id = hub_id ? std::optional(hub_id) : std::nullopt;
    draft.party_ledger_id = *party_id;
    draft.total_paise = total_paise;
    draft.narration = textOf(body, "narration");
    draft.place_of_supply = place;
    draft.created_by = session.user;
    draft.created_at = platform::utcTimestamp(platform::unixSecondsNow());
    for (const auto& [ledger, amount] : postings) {
      if (amount != 0) draft.postings.push_back({ledger, amount});
    }

    // --- Lines and stock ---
    const int stock_sign = -p;  // goods come in when the party is credited
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto& line = lines[i];
      const auto& result = tax.lines[i];
      store::DocumentLine stored;
      stored.kind = line.is_ledger ? "ledger" : "item";
      // The columns keep their scales (thousandths of a unit, 1/10000
      // rupee, hundredths of a percent) for the reports; the figures as
      // the screen sent them ride in the line's extra, so an alteration
      // reopens the same amounts.
      json line_extra = json::object();
      if (line.is_ledger) {
        stored.ledger_id = line.id;
        stored.unit = "L/S";
        stored.qty_milli = 1000;
        stored.rate_centipaise = line.tax.amount_paise * 100;
        stored.is_rcm = line.tax.is_rcm;
      } else {
        stored.item_id = line.id;
        stored.unit = line.unit;
        stored.qty_milli = coarser(line.tax.qty_micro, 1000);
        stored.rate_centipaise = coarser(line.tax.rate_micro, 100);
        stored.discount_centi = coarser(line.tax.discount_micro, 10'000);
        line_extra["qty_micro"] = line.tax.qty_micro;
        line_extra["rate_micro"] = line.tax.rate_micro;
        line_extra["discount_micro"] = line.tax.discount_micro;
        if (!line.batch.empty()) line_extra["batch_no"] = line.batch;
        if (!line.expiry.empty()) line_extra["expiry_date"] = line.expiry;
        if (hub_id) {
          draft.movements.push_back({line.id, hub_id, line.batch, stock_sign * stored.qty_milli,
                                     stock_sign * result.taxable_paise, std::nullopt});
        }
      }
      stored.name = line.name;
      stored.description = line.description;
      stored.hsn_code = line.hsn_code;
      stored.gst_rate_centi = coarser(line.tax.gst_rate_micro, 10'000);
      line_extra["gst_rate_micro"] = line.tax.gst_rate_micro;
      stored.taxable_paise = result.taxable_paise;
      stored.cgst_paise = result.cgst_paise;
      stored.sgst_paise = result.sgst_paise;
      stored.igst_paise = result.igst_paise;
      if (result.spread) line_extra["spread_over_goods"] = true;
      stored.extra_json = line_extra.dump();
      draft.lines.push_back(std::move(stored));
    }

    valueReturnsAtCost(db, parent, textOf(body, "original_vch_no"), date, draft.movements);

    // --- Alteration: the voucher being replaced ---
    std::optional<std::int64_t> old_id;
    json before;
    if (altering) {
      old_id = resolveVoucherReference(db, edit_reference, type->name);
      const auto old = store::findVoucher(db, *old_id);
      if (!directionOf(old->parent_type) && !directionOf(old->type_name)) {
        refuseInput("Voucher " + edit_reference + " is not an invoice; alter it on its own screen.");
      }
      // An item-less sale or purchase books one amount between two accounts;
      // rebooking it here as item lines would change what it is.
      if (textOf(objectOf(old->extra_json), "entry_mode") == "accounting") {
        refuseInput("Voucher " + old->vch_no +
                    " was entered in the accounting voucher entry; alter it there. Nothing was changed.");
      }
      if (old->status == "cancelled") refuseInput("Voucher " + old->vch_no + " is cancelled and cannot be altered.");
      requireUnlockedDate(db, old->date);
      before = voucherRecord(db, *old_id);
      draft.created_by = old->created_by;
    }
    requireUnlockedDate(db, date);

    // --- Extra: every other header field; an alteration keeps stored
    // values the screen sends back empty (it does not read them back) ---
    json extra = before.is_object() ? objectOf(store::findVoucher(db, *old_id)->extra_json) : json::object();
    for (const auto& [key, value] : body.items()) {
      if (headerColumns().count(key)) continue;
      // How a voucher was entered is the server's to record, not the body's.
      if (key == "entry_mode" || key == "billed_challan_id") continue;
      const bool empty = value.is_null() || (value.is_string() && value.get<std::string>().empty());
      if (empty && extra.contains(key)) continue;
      extra[key] = value;
    }
    // --- The challan it bills, named now or when it was first saved ---
    extra.erase("billed_challan_id");
    const auto challan_ref = trimmedText(textOf(extra, "challan_ref"));
    if (!challan_ref.empty()) {
      const auto challan_id = billedChallan(db, challan_ref, parent, *party_id, old_id.value_or(0));
      releaseBilledQuantities(draft.movements, store::voucherLines(db, challan_id));
      extra["billed_challan_id"] = challan_id;
    }
    draft.extra_json = extra.dump();

    // --- Number ---
    std::string vch_no = trimmedText(textOf(body, "vch_no"));
    if (vch_no == "AUTO") vch_no.clear();
    if (vch_no.empty() && old_id) vch_no = store::findVoucher(db, *old_id)->vch_no;
    if (vch_no.empty()) vch_no = books_.nextNumber(company_id, type->name, date).vch_no;
    if (vch_no.empty()) refuseInput("Enter a voucher number: '" + type->name + "' vouchers are numbered by hand.");
    if (vch_no.size() > 100) refuseInput("The voucher number is too long (at most 100 characters).");
    checkOutwardNumber(db, parent, vch_no, date, old_id.value_or(0));
    const auto period = numberingPeriodOf(*type, date);
    if (store::voucherNumberTaken(db, type->id, vch_no, period.from, period.to, old_id.value_or(0))) {
      refuseInput("Voucher number " + vch_no + " already exists for " + type->name +
                  " in this financial year. Nothing was saved.");
    }
    draft.vch_no = vch_no;

    // --- Bill-wise reference of the party ---
    if (total_paise != 0) {
      const bool invoice = parent == "Sales" || parent == "Purchase";
      store::BillRef ref;
      ref.ledger_id = *party_id;
      ref.ref_type = invoice ? "New Ref" : "On Account";
      ref.ref_no = vch_no;
      // The credit period sets the due date; the credit limit is rupees.
      if (invoice) ref.due_date = addDays(date, partyTermsOf(party.extra_json).credit_days);
      ref.amount_paise = p * total_paise;
      draft.bill_refs.push_back(ref);
    }

    try {
      std::int64_t voucher_id = 0;
      if (old_id) {
        store::replaceVoucher(db, *old_id, draft);
        voucher_id = *old_id;
      } else {
        voucher_id = store::postVoucher(db, draft);
      }
      // The order lines and the quotation it was drawn from.
      recordInvoiceSources(db, voucher_id, parent, *party_id, *items, textOf(extra, "quotation_no"));
      logVoucherChange(db, session, altering ? "alter" : "create", voucher_id, type->name, vch_no, before,
                       voucherRecord(db, voucher_id));
      return SavedInvoice{vch_no, "VCH-" + std::to_string(voucher_id), voucher_id, altering,
                          parent == "Sales" ? creditLimitWarning(db, party) : ""};
    } catch (const store::UnbalancedVoucherError&) {
      // Cannot happen: round-off takes the difference. Refuse rather than
      // store a voucher that does not balance.
      refuseInput("The invoice does not balance. Nothing was saved.");
    }
  }
}

json InvoiceService::itemRate(std::int64_t company_id, const json& body) const {
  if (!body.is_object()) refuseInput("The request must be a JSON object.");
  const auto item_id = body.contains("item_id") ? idOf(body["item_id"]) : std::nullopt;
  if (!item_id) refuseInput("Say which item (item_id).");
  const auto party_id = body.contains("party_ledger_id") ? idOf(body["party_ledger_id"]) : std::nullopt;
  const bool price_levels = settingOn(body, "is_price_level_enabled");
  const std::string level = trimmedText(textOf(body, "party_price_level"));
  // The rate in force on the invoice's date; today when the screen sends none.
  std::string date = trimmedText(textOf(body, "invoice_date"));
  if (date.empty()) date = trimmedText(textOf(body, "vch_date"));
  const auto day = domain::parseIsoDate(date.substr(0, std::min<std::size_t>(date.size(), 10)));
  if (!date.empty() && !day) refuseInput("The invoice date must be a date like 2025-04-01.");
  date = day ? domain::formatIsoDate(*day) : platform::localDateToday();

  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto item = store::findItem(db, *item_id);
    if (!item) throw UserError(UserError::Kind::NotFound, "That item does not exist.");
    std::optional<store::LedgerRow> party;
    if (party_id) party = store::findLedger(db, *party_id);

    if (price_levels && party) {
      // The level the screen sends, else the one the party's ledger names.
      std::string party_level = level;
      if (party_level.empty()) party_level = trimmedText(textOf(objectOf(party->extra_json), "price_level"));
      if (!party_level.empty() && party_level != "Not Applicable") {
        const auto listed = store::priceListRate(db, party_level, *item_id, date);
        if (listed && listed->rate_micro > 0) {
          return json{{"rate", static_cast<double>(listed->rate_micro) / domain::kMicroPerUnit},
                      {"discount", static_cast<double>(listed->discount_micro) / domain::kMicroPerUnit},
                      {"source", "price_list"}};
        }
      }
    }
    if (party) {
      // A creditor's last rate is what we paid; anyone else's what we
      // charged.
      const bool creditor = party->group_name == "Sundry Creditors";
      std::vector<std::int64_t> types;
      for (const auto& type : store::listVoucherTypes(db)) {
        const auto parent = directionOf(type.parent_type) ? type.parent_type : type.name;
        if (parent == (creditor ? "Purchase" : "Sales")) types.push_back(type.id);
      }
      if (const auto last = store::lastLineRate(db, *party_id, *item_id, types)) {
        return json{{"rate", static_cast<double>(last->rate_centipaise) / 10000.0},
                    {"discount", static_cast<double>(last->discount_centi) / 100.0},
                    {"source", "last_rate"}};
      }
    }
    const json record = objectOf(item->extra_json);
    double rate = 0;
    const bool purchase_side = party && party->group_name == "Sundry Creditors";
    if (readNumber(record, purchase_side ? "purchase_price" : "opening_value", rate) != NumberRead::Ok) rate = 0;
    return json{{"rate", rate}, {"discount", 0}, {"source", "item"}};
  });
}

}  // namespace tavrello::app
