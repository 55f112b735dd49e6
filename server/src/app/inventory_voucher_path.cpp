/*
 * Shared steps for saving an inventory voucher. readHeader reads the body without the database.
 * Then, inside a write, openVoucher resolves the type, hub and any voucher being altered, the
 * caller fills the draft's lines and movements, and storeVoucher numbers, stores and logs it.
 * Opened carries the old id, the before-record and the original creator from openVoucher to
 * storeVoucher, so both must be called with the same Header.
 */
#include "app/inventory_voucher_path.hpp"

#include "app/books_service.hpp"
#include "app/edit_rights.hpp"
#include "app/record_fields.hpp"
#include "app/user_error.hpp"
#include "app/voucher_service.hpp"
#include "domain/calendar.hpp"
#include "domain/echo_text.hpp"
#include "domain/money.hpp"
#include "domain/numbering.hpp"
#include "platform/clock.hpp"
#include "store/books_store.hpp"
#include "store/masters_store.hpp"
#include "store/vouchers_store.hpp"

namespace tavrello::app::inventory {

using nlohmann::json;

json objectOf(const std::string& text) {
  auto value = json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Anything that is not an object, such as broken text, an array or a number, becomes {} so
  // callers can use value() with defaults.
  return value.is_object() ? value : json::object();
}

// A type whose parent is "Stock Journal" books as Stock Journal; a built-in type with an empty
// parent books as itself.
std::string kindOf(const std::string& name, const std::string& parent) { return parent.empty() ? name : parent; }

Header readHeader(const json& body, const std::string& default_type) {
  if (!body.is_object()) refuseInput("The voucher must be a JSON object.");
  Header header;
  header.type_name = trimmed(textField(body, "vch_type"));
  if (header.type_name.empty()) header.type_name = default_type;
  std::string date_text = textField(body, "voucher_date");
  // vch_date is read only when voucher_date is absent or empty.
  if (date_text.empty()) date_text = textField(body, "vch_date");
  const auto day = domain::parseIsoDate(trimmed(date_text));
  if (!day) refuseInput("The voucher date must be a date like 2025-04-01.");
  if (day->year < 2000 || day->year > 2099) refuseInput("The voucher date must lie between the years 2000 and 2099.");
  header.date = domain::formatIsoDate(*day);
  // "ALL" is checked before idField, so the all-branches view gets its own message rather than a
  // bad-id error.
  if (trimmed(textField(body, "hub_id")) == "ALL") {
    refuseInput("Choose a branch in the top bar: a voucher cannot be saved in the All Branches view.");
  }
  header.sent_hub = idField(body, "hub_id", "The branch (hub_id)");
  header.edit_reference = trimmed(textField(body, "edit_vch_no"));
  header.vch_no = trimmed(textField(body, "vch_no"));
  // Cleared so storeVoucher assigns the next number.
  if (header.vch_no == "AUTO") header.vch_no.clear();
  header.narration = textField(body, "narration");
  return header;
}

std::int64_t hubOrMain(store::Database& db, std::optional<std::int64_t> sent, const std::string& what) {
  if (sent) {
    if (!store::hubExists(db, *sent)) refuseInput(what + " does not exist.");
    return *sent;
  }
  const auto main = store::defaultHubId(db);
  if (!main) refuseInput("The company has no hub to keep stock in.");
  return *main;
}

Opened openVoucher(store::Database& db, const Session& session, const Header& header,
                   const std::set<std::string>& kinds) {
  Opened opened;
  const auto type = store::findVoucherTypeByName(db, header.type_name);
  if (!type) refuseInput("There is no voucher type named '" + domain::echoed(header.type_name) + "'.");
  opened.type = *type;
  opened.kind = kindOf(type->name, type->parent_type);
  if (!kinds.count(opened.kind)) {
    // The message names only the first and last kinds in set order. For example, {"Delivery Note",
    // "Receipt Note"} reads "use Delivery Note or Receipt Note". The set must not be empty.
    refuseInput("'" + domain::echoed(header.type_name) + "' cannot be saved here: use " + *kinds.begin() +
                (kinds.size() > 1 ? " or " + *kinds.rbegin() : "") + ", or a type under it.");
  }
  // Screen rights follow the kind, so a custom type uses its parent's screens.
  requireScreen(session, screensOfVoucherType(opened.kind));
  opened.hub_id = hubOrMain(db, header.sent_hub, "The branch (hub_id)");

  if (!header.edit_reference.empty()) {
    opened.old_id = resolveVoucherReference(db, header.edit_reference, type->name);
    const auto old = store::findVoucher(db, *opened.old_id);
    if (kindOf(old->type_name, old->parent_type) != opened.kind) {
      refuseInput("Voucher " + old->vch_no + " is a " + old->type_name + "; alter it on its own screen.");
    }
    if (old->status == "cancelled") refuseInput("Voucher " + old->vch_no + " is cancelled and cannot be altered.");
    const bool challan = opened.kind == "Delivery Note" || opened.kind == "Receipt Note";
    // Passing 0 as the invoice to exclude makes any billing invoice block the alteration of a
    // challan.
    if (const auto invoice = challan ? store::challanBilledBy(db, *opened.old_id, 0) : std::nullopt) {
      refuseInput("Challan " + old->vch_no + " is billed by invoice " + *invoice +
                  "; alter or delete that invoice first. Nothing was changed.");
    }
    // Both the old date and the new one must be unlocked, so a voucher cannot be moved into or out
    // of a locked period.
    requireUnlockedDate(db, old->date);
    opened.before = voucherRecord(db, *opened.old_id);
    opened.created_by = old->created_by;
  }
  requireUnlockedDate(db, header.date);
  return opened;
}

SavedInvoice storeVoucher(store::Database& db, const Session& session, const Header& header, const Opened& opened,
                          store::VoucherDraft draft) {
  std::string vch_no = header.vch_no;
  // The number is chosen in order: the one sent, else the altered voucher's own number, else the
  // type's next number. If it is still empty, the type is numbered by hand.
  if (vch_no.empty() && opened.old_id) vch_no = store::findVoucher(db, *opened.old_id)->vch_no;
  const auto day = *domain::parseIsoDate(header.date);
  if (vch_no.empty()) vch_no = BooksService::nextNumberIn(db, opened.type, day).vch_no;
  if (vch_no.empty()) refuseInput("Enter a voucher number: '" + opened.type.name + "' vouchers are numbered by hand.");
  if (vch_no.size() > 100) refuseInput("The voucher number is too long (at most 100 characters).");
  const auto type_extra = objectOf(opened.type.extra_json);
  // A missing or broken extra counts as yearly numbering.
  const bool yearly = type_extra.value("numbering_period", std::string("Yearly")) != "Continuous";
  const auto period = domain::numberingPeriodFor(day, yearly);
  // On alteration the voucher's own id is excluded, so keeping its number is not a clash.
  if (store::voucherNumberTaken(db, opened.type.id, vch_no, period.from, period.to, opened.old_id.value_or(0))) {
    refuseInput("Voucher number " + vch_no + " already exists for " + opened.type.name +
                " in this financial year. Nothing was saved.");
  }
  draft.vch_no = vch_no;
  draft.voucher_type_id = opened.type.id;
  draft.date = header.date;
  draft.hub_id = opened.hub_id;
  draft.narration = header.narration;
  // An alteration keeps the original creator, but created_at is stamped again on every save.
  draft.created_by = opened.old_id ? opened.created_by : session.user;
  draft.created_at = platform::utcTimestamp(platform::unixSecondsNow());

  std::int64_t voucher_id = 0;
  if (opened.old_id) {
    store::replaceVoucher(db, *opened.old_id, draft);
    voucher_id = *opened.old_id;
  } else {
    voucher_id = store::postVoucher(db, draft);
  }
  // Logged after storing, so the after-record is the one read back from the database.
  logVoucherChange(db, session, opened.old_id ? "alter" : "create", voucher_id, opened.type.name, vch_no,
                   opened.before, voucherRecord(db, voucher_id));
  return SavedInvoice{vch_no, "VCH-" + std::to_string(voucher_id), voucher_id, opened.old_id.has_value()};
}

// Rounds half away from zero: 1,500,500 micro gives 1501 and -1,500,500 gives -1501.
std::int64_t milli(std::int64_t micro) { return domain::divideRoundingHalfAwayFromZero(micro, 1000); }

}  // namespace tavrello::app::inventory
