#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "store/books_store.hpp"
#include "store/company_database.hpp"
#include "store/sqlite.hpp"

namespace tavrello::app {

// What every kind of voucher shares once it is saved: loading it back for
// altering, its print data, cancelling and deleting. Invoices, accounting
// vouchers and the other entry screens all go through these, so a voucher
// saved by any screen can be opened, printed, cancelled or deleted the same
// way. Kind-specific fields live in the voucher's `extra` record and are
// answered back as they were saved.
class VoucherService {
 public:
  explicit VoucherService(store::CompanyDatabases& databases) : databases_(databases) {}

  // The saved voucher (see voucherRecord). UserError NotFound when the
  // reference names none.
  nlohmann::json load(std::int64_t company_id, const std::string& reference, const std::string& type) const;

  // {invoice, items} as the print view reads them.
  nlohmann::json printData(std::int64_t company_id, const std::string& reference, const std::string& type) const;

  // Marks the voucher cancelled: rows kept, out of every balance, number
  // kept. Answers the message for the user.
  std::string cancel(std::int64_t company_id, const Session& session, const std::string& reference,
                     const std::string& type);

  // Removes the voucher and everything stored with it.
  std::string remove(std::int64_t company_id, const Session& session, const std::string& reference,
                     const std::string& type);

 private:
  store::CompanyDatabases& databases_;
};

// --- Helpers every voucher-saving service uses (inside its transaction) ---

// The voucher a screen's reference names: "VCH-{id}" by id, else the
// number among the vouchers of the type named `type` (its own vouchers
// first, then those of types under it, as a screen for "Sales" also opens a
// "Retail Sales" voucher); any type when `type` is empty. UserError
// NotFound when there is none.
std::int64_t resolveVoucherReference(store::Database& db, const std::string& reference, const std::string& type);

// The saved voucher as the entry screens read it back: the standard fields
// from the voucher's columns (voucher_id, unique_id "VCH-{id}", vch_no,
// vch_type, parent_type, vch_date/date/voucher_date, party_name, ledger_id,
// total_amount, narration, status, hub_id, place_of_supply, state,
// gst_no, items), then every key of the stored `extra` record that the
// standard fields do not already carry.
nlohmann::json voucherRecord(store::Database& db, std::int64_t voucher_id);

// One saved line as the screens read it: ledger lines carry the unit
// "L/S", their amount as rate and total; goods lines their quantity, rate
// and discount (a percent), with the amount before tax as total, and the
// keys the line keeps in its extra (batch_no, expiry_date...).
nlohmann::json savedLineRecord(const store::DocumentLine& line);

// Refuses (UserError Invalid) a change to a voucher dated on or before the
// company's lock date (settings `books_locked_till`, else `lock_date`).
void requireUnlockedDate(store::Database& db, const std::string& date);

// Refuses (UserError Forbidden) a Staff user whose granted screens include
// none of `screens`; Admins and users without a screen list pass.
void requireScreen(const Session& session, const std::vector<std::string>& screens);

// The entry screens a voucher of this parent type is entered on, for the
// screen check, its own screen first ("Credit Note" -> CreditNote,
// AccCreditNote...). Receipts, payments, contra and journals, and
// vouchers made on the accounting voucher entry (`accounting_entry`), are
// also entered on `AccountingVoucher`, the screen the user master grants.
std::vector<std::string> screensOfVoucherType(const std::string& parent_type, bool accounting_entry = false);

// Writes the edit log row of a change to a voucher, by the session's user,
// now.
void logVoucherChange(store::Database& db, const Session& session, const std::string& action,
                      std::int64_t voucher_id, const std::string& vch_type, const std::string& vch_no,
                      const nlohmann::json& before, const nlohmann::json& after);

}  // namespace tavrello::app
