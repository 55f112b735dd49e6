#include "app/voucher_service.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "app/accounting_voucher_service.hpp"
#include "app/company_profile.hpp"
#include "app/edit_rights.hpp"
#include "app/open_company.hpp"
#include "app/user_error.hpp"
#include "domain/calendar.hpp"
#include "domain/decimal_figure.hpp"
#include "domain/gst_state.hpp"
#include "domain/gst_tax.hpp"
#include "domain/money.hpp"
#include "platform/clock.hpp"
#include "store/books_store.hpp"
#include "store/company_schema.hpp"
#include "store/masters_store.hpp"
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
  return found->is_string() ? found->get<std::string>() : found->dump();
}

double rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

// Fixed-point numbers back to the JSON numbers the screens sent.
double fromCentipaise(std::int64_t centipaise) { return static_cast<double>(centipaise) / 10000.0; }

// A figure the invoice kept in micro units (its extra), else the column's
// coarser value scaled up; as the JSON number the screen sent.
std::int64_t microFigure(const json& extra, const char* key, std::int64_t column, std::int64_t micro_per_step) {
  const auto found = extra.find(key);
  return found != extra.end() && found->is_number_integer() ? found->get<std::int64_t>() : column * micro_per_step;
}
double fromMicro(std::int64_t micro) { return static_cast<double>(micro) / static_cast<double>(domain::kMicroPerUnit); }

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string nowStamp() { return platform::utcTimestamp(platform::unixSecondsNow()); }

// Whether a saved document prints CGST and SGST rather than IGST: as its
// lines were booked. One booked without any tax prints as a supply to its
// party would be booked now, so an export at a nil rate still reads as
// interstate.
bool printsAsLocal(bool booked_igst, bool booked_split, const json& party,
                   const std::map<std::string, std::string>& company_info) {
  if (booked_igst) return false;
  if (booked_split) return true;
  const auto info = [&](const char* key) {
    const auto found = company_info.find(key);
    return found == company_info.end() ? std::string() : found->second;
  };
  const auto home = domain::homeStateCode(info("gstin"), info("state"));
  const auto gstin = textOf(party, "gstin");
  const auto state = textOf(party, "state");
  const auto country = textOf(party, "country");
  const auto registration = textOf(party, "registration_type");
  return domain::supplyPlaceOf({gstin, state, country, registration}, home).local;
}

// The screens a saved voucher may be cancelled or deleted from: those of
// its type's kind, and the accounting voucher screen when it was made there.
std::vector<std::string> screensOfVoucher(const store::StoredVoucher& voucher) {
  const auto& kind = voucher.parent_type.empty() ? voucher.type_name : voucher.parent_type;
  const bool accounting_entry = textOf(objectOf(voucher.extra_json), "entry_mode") == "accounting";
  return screensOfVoucherType(kind, accounting_entry);
}

// A challan billed by an invoice has moved the invoice's goods; without
// it they would move nowhere, so it stays while the invoice does.
void requireNotBilled(store::Database& db, const store::StoredVoucher& voucher) {
  const auto& kind = voucher.parent_type.empty() ? voucher.type_name : voucher.parent_type;
  if (kind != "Delivery Note" && kind != "Receipt Note") return;
  if (const auto invoice = store::challanBilledBy(db, voucher.voucher_id, 0)) {
    refuseInput("Challan " + voucher.vch_no + " is billed by invoice " + *invoice +
                "; alter or delete that invoice first. Nothing was changed.");
  }
}

}  // namespace

json savedLineRecord(const store::DocumentLine& line) {
  const bool lump_sum = line.kind == "ledger";
  const json extra = objectOf(line.extra_json);
  const auto qty = microFigure(extra, "qty_micro", line.qty_milli, 1000);
  const auto rate = microFigure(extra, "rate_micro", line.rate_centipaise, 100);
  const auto discount = microFigure(extra, "discount_micro", line.discount_centi, 10'000);
  const auto gst_rate = microFigure(extra, "gst_rate_micro", line.gst_rate_centi, 10'000);
  const std::int64_t amount = lump_sum ? domain::divideRoundingHalfAwayFromZero(line.rate_centipaise, 100)
                                       : domain::goodsAmountPaise(qty, rate, discount).value_or(0);
  json record = {
      {"item_name", line.name},
      {"description", line.description},
      {"hsn_code", line.hsn_code},
      {"unit", lump_sum ? "L/S" : (line.unit.empty() ? "Nos" : line.unit)},
      {"qty", lump_sum ? 1.0 : fromMicro(qty)},
      {"rate", lump_sum ? fromCentipaise(line.rate_centipaise) : fromMicro(rate)},
      {"discount", fromMicro(discount)},
      {"tax_percent", fromMicro(gst_rate)},
      {"taxable", rupees(line.taxable_paise)},
      {"taxable_amount", rupees(line.taxable_paise)},
      {"amount", rupees(amount)},
      {"total", rupees(amount)},
      {"cgst", rupees(line.cgst_paise)},
      {"sgst", rupees(line.sgst_paise)},
      {"igst", rupees(line.igst_paise)},
      {"is_rcm", line.is_rcm ? 1 : 0},
  };
  if (line.item_id) record["item_id"] = *line.item_id;
  if (line.ledger_id) record["ledger_id"] = *line.ledger_id;
  // The parsed object must outlive the loop: items() only refers to it.
  for (const auto& [key, value] : extra.items()) {
    const bool figure = key == "qty_micro" || key == "rate_micro" || key == "discount_micro" || key == "gst_rate_micro";
    if (!figure && !record.contains(key)) record[key] = value;
  }
  return record;
}

std::int64_t resolveVoucherReference(store::Database& db, const std::string& reference, const std::string& type) {
  std::string ref = reference;
  // Screens sometimes pass a reference built from a missing number.
  for (auto at = ref.find("undefined"); at != std::string::npos; at = ref.find("undefined")) ref.erase(at, 9);
  const auto first = ref.find_first_not_of(" \t");
  const auto last = ref.find_last_not_of(" \t");
  ref = first == std::string::npos ? "" : ref.substr(first, last - first + 1);
  if (ref.empty()) throw UserError(UserError::Kind::NotFound, "Say which voucher (its number) to open.");

  if (ref.size() > 4 && lower(ref.substr(0, 4)) == "vch-" &&
      std::all_of(ref.begin() + 4, ref.end(), [](unsigned char c) { return std::isdigit(c); }) && ref.size() < 20) {
    const auto id = std::stoll(ref.substr(4));
    if (store::findVoucher(db, id)) return id;
  }

  // The type's own vouchers first, then those of the types under it.
  std::vector<std::int64_t> own, under;
  for (const auto& row : store::listVoucherTypes(db)) {
    if (type.empty() || lower(row.name) == lower(type)) {
      own.push_back(row.id);
    } else if (lower(row.parent_type) == lower(type)) {
      under.push_back(row.id);
    }
  }
  for (const auto* ids : {&own, &under}) {
    if (const auto id = store::voucherIdByNumber(db, ref, *ids)) return *id;
  }
  throw UserError(UserError::Kind::NotFound,
                  "Voucher " + ref + (type.empty() ? "" : " of type " + type) + " was not found.");
}

json voucherRecord(store::Database& db, std::int64_t voucher_id) {
  const auto voucher = store::findVoucher(db, voucher_id);
  if (!voucher) throw UserError(UserError::Kind::NotFound, "That voucher was not found.");
  const json party = objectOf(voucher->party_extra_json);
  json items = json::array();
  for (const auto& line : store::voucherLines(db, voucher_id)) items.push_back(savedLineRecord(line));

  json record = {
      {"voucher_id", voucher->voucher_id},
      {"unique_id", "VCH-" + std::to_string(voucher->voucher_id)},
      {"vch_no", voucher->vch_no},
      {"vch_type", voucher->type_name},
      {"voucher_type", voucher->type_name},
      {"parent_type", voucher->parent_type},
      {"vch_date", voucher->date},
      {"date", voucher->date},
      {"voucher_date", voucher->date},
      {"party_name", voucher->party_name},
      {"ledger_id", voucher->party_ledger_id ? json(*voucher->party_ledger_id) : json(nullptr)},
      {"total_amount", rupees(voucher->total_paise)},
      {"narration", voucher->narration},
      {"status", voucher->status},
      {"is_cancelled", voucher->status == "cancelled" ? 1 : 0},
      {"hub_id", voucher->hub_id ? json(*voucher->hub_id) : json(nullptr)},
      {"place_of_supply", voucher->place_of_supply},
      {"state", textOf(party, "state")},
      {"gst_no", textOf(party, "gstin")},
      {"created_by", voucher->created_by},
      {"created_at", voucher->created_at},
      {"updated_at", voucher->updated_at},
      {"items", items},
  };
  const json extra = objectOf(voucher->extra_json);
  for (const auto& [key, value] : extra.items()) {
    if (!record.contains(key)) record[key] = value;
  }
  return record;
}

void requireUnlockedDate(store::Database& db, const std::string& date) {
  const auto stored = store::readSettingsRecord(db);
  if (!stored) return;
  const json settings = objectOf(*stored);
  std::string lock = textOf(settings, "books_locked_till");
  if (lock.empty()) lock = textOf(settings, "lock_date");
  const auto lock_day = domain::parseIsoDate(lock);
  const auto day = domain::parseIsoDate(date);
  if (!lock_day || !day || *day > *lock_day) return;
  refuseInput("The books are locked up to " + domain::formatIsoDate(*lock_day) + ". A voucher dated " +
              domain::formatIsoDate(*day) + " cannot be saved, altered, cancelled or deleted.");
}

void requireScreen(const Session& session, const std::vector<std::string>& screens) {
  if (session.isAdmin()) return;
  const json permissions = objectOf(session.permissions_json);
  const auto granted = permissions.find("screens");
  if (granted == permissions.end() || !granted->is_array()) return;
  for (const auto& screen : *granted) {
    if (screen.is_string() && std::find(screens.begin(), screens.end(), screen.get<std::string>()) != screens.end()) {
      return;
    }
  }
  throw UserError(UserError::Kind::Forbidden, "You do not have access to this voucher screen. Ask an Admin.");
}

std::vector<std::string> screensOfVoucherType(const std::string& parent_type, bool accounting_entry) {
  std::string screen;
  for (const char c : parent_type) {
    if (c != ' ') screen += c;
  }
  std::vector<std::string> screens = {screen};
  // The user master grants no note or rejection screen of its own: the
  // menu offers item credit notes under Sales, debit notes under Purchase
  // and rejections under the stock journal, so those grants open them.
  if (parent_type == "Credit Note") screens.push_back("Sales");
  if (parent_type == "Debit Note") screens.push_back("Purchase");
  if (parent_type == "Rejection In" || parent_type == "Rejection Out") screens.push_back("StockJournal");
  // Challans and stock counts sit on the inventory menu beside the stock
  // journal, whose grant opens them.
  if (parent_type == "Delivery Note" || parent_type == "Receipt Note" || parent_type == "Physical Stock") {
    screens.push_back("StockJournal");
  }
  // A production is entered on the manufacturing screen, which the menu
  // offers under the stock journal's grant; the user master's "BOM & Mfg."
  // grant opens it too.
  if (parent_type == "Manufacturing Journal") {
    screens.push_back("Manufacturing");
    screens.push_back("StockJournal");
    screens.push_back("BomMaster");
  }
  const bool trading = parent_type == "Sales" || parent_type == "Purchase" || parent_type == "Credit Note" ||
                       parent_type == "Debit Note";
  if (trading) {
    screens.push_back("Acc" + screen);
    screens.push_back("Accounting" + screen);
  }
  // Receipts, payments, contra and journals have no screen of their own to
  // grant: the user master grants them all as the accounting voucher
  // screen, which also enters item-less sales, purchase and notes.
  const bool accounting_only = parent_type == "Receipt" || parent_type == "Payment" || parent_type == "Contra" ||
                               parent_type == "Journal";
  if (accounting_only || (trading && accounting_entry)) screens.push_back("AccountingVoucher");
  return screens;
}

void logVoucherChange(store::Database& db, const Session& session, const std::string& action,
                      std::int64_t voucher_id, const std::string& vch_type, const std::string& vch_no,
                      const json& before, const json& after) {
  store::EditLogEntry entry;
  entry.at = nowStamp();
  entry.username = session.user;
  entry.action = action;
  entry.entity_id = voucher_id;
  entry.vch_type = vch_type;
  entry.vch_no = vch_no;
  entry.before_json = before.dump();
  entry.after_json = after.dump();
  store::appendEditLog(db, entry);
}

json VoucherService::load(std::int64_t company_id, const std::string& reference, const std::string& type) const {
  const auto company = openCompany(databases_, company_id);
  return company->withReader(
      [&](store::Database& db) { return voucherRecord(db, resolveVoucherReference(db, reference, type)); });
}

json VoucherService::printData(std::int64_t company_id, const std::string& reference, const std::string& type) const {
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto voucher_id = resolveVoucherReference(db, reference, type);
    json invoice = voucherRecord(db, voucher_id);
    json items = invoice["items"];
    invoice.erase("items");
    const auto voucher = store::findVoucher(db, voucher_id);
    const json party = objectOf(voucher->party_extra_json);

    invoice["invoice_number"] = voucher->vch_no;
    invoice["invoice_date"] = voucher->date;
    for (const char* field : {"address", "city", "pincode", "mobile_no", "phone", "email", "gstin"}) {
      if (!invoice.contains(field) || textOf(invoice, field).empty()) invoice[field] = textOf(party, field);
    }
    if (textOf(invoice, "gst_no").empty()) invoice["gst_no"] = textOf(party, "gstin");

    // Documents with lines print the buyer as ledger_name; a voucher sheet
    // (receipt, payment...) prints its cash or bank account there, which
    // an accounting voucher keeps as secondary_ledger_id in its extra.
    if (!items.empty()) {
      invoice["ledger_name"] = voucher->party_name;
    } else if (!invoice.contains("ledger_name")) {
      std::string account;
      if (invoice.contains("secondary_ledger_id")) {
        const auto id = invoice["secondary_ledger_id"];
        const auto ledger_id = id.is_number_integer() ? id.get<std::int64_t>()
                               : id.is_string()       ? std::atoll(id.get<std::string>().c_str())
                                                      : 0;
        if (const auto ledger = store::findLedger(db, ledger_id)) account = ledger->name;
      }
      invoice["ledger_name"] = account;
      invoice["account_name"] = account;
    }

    // Totals from the stored lines, as the document was saved.
    std::int64_t taxable = 0, cgst = 0, sgst = 0, igst = 0;
    bool booked_igst = false, booked_split = false;  // reverse-charge tax included
    for (const auto& line : store::voucherLines(db, voucher_id)) {
      taxable += line.taxable_paise;
      booked_igst = booked_igst || line.igst_paise != 0;
      booked_split = booked_split || line.cgst_paise != 0 || line.sgst_paise != 0;
      if (line.is_rcm) continue;
      cgst += line.cgst_paise;
      sgst += line.sgst_paise;
      igst += line.igst_paise;
    }
    invoice["taxable_value"] = rupees(taxable);
    invoice["cgst_amount"] = rupees(cgst);
    invoice["sgst_amount"] = rupees(sgst);
    invoice["igst_amount"] = rupees(igst);
    invoice["tax_amount"] = rupees(cgst + sgst + igst);
    invoice["round_off"] = items.empty() ? 0.0 : rupees(voucher->total_paise - (taxable + cgst + sgst + igst));
    const auto company_info = store::readAllCompanyInfo(db);
    invoice["is_local"] = printsAsLocal(booked_igst, booked_split, party, company_info);
    invoice["companyInfo"] = profileRecord(0, company_info);
    invoice["companyInfo"].erase("company_id");
    // A voucher of the accounting entry names its own Dr and Cr accounts
    // and its lump-sum line.
    if (const auto accounting = accountingVoucherPrint(db, voucher_id)) {
      invoice.update((*accounting)["invoice"]);
      items = (*accounting)["items"];
    }
    return json{{"invoice", invoice}, {"items", items}};
  });
}

std::string VoucherService::cancel(std::int64_t company_id, const Session& session, const std::string& reference,
                                   const std::string& type) {
  requireEditRight(session, EditRight::Edit);
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    const auto voucher_id = resolveVoucherReference(db, reference, type);
    const auto voucher = store::findVoucher(db, voucher_id);
    requireScreen(session, screensOfVoucher(*voucher));
    if (voucher->status == "cancelled") refuseInput("Voucher " + voucher->vch_no + " is already cancelled.");
    requireNotBilled(db, *voucher);
    requireUnlockedDate(db, voucher->date);
    const json before = voucherRecord(db, voucher_id);
    store::setVoucherStatus(db, voucher_id, "cancelled");
    logVoucherChange(db, session, "cancel", voucher_id, voucher->type_name, voucher->vch_no, before,
                     voucherRecord(db, voucher_id));
    return "Voucher " + voucher->vch_no + " cancelled. Its number stays in the register; its amounts and stock no "
           "longer count.";
  });
}

std::string VoucherService::remove(std::int64_t company_id, const Session& session, const std::string& reference,
                                   const std::string& type) {
  requireEditRight(session, EditRight::Delete);
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    const auto voucher_id = resolveVoucherReference(db, reference, type);
    const auto voucher = store::findVoucher(db, voucher_id);
    requireScreen(session, screensOfVoucher(*voucher));
    requireNotBilled(db, *voucher);
    requireUnlockedDate(db, voucher->date);
    const json before = voucherRecord(db, voucher_id);
    store::deleteVoucher(db, voucher_id);
    logVoucherChange(db, session, "delete", voucher_id, voucher->type_name, voucher->vch_no, before, nullptr);
    return "Voucher " + voucher->vch_no + " deleted.";
  });
}

}  // namespace tavrello::app
