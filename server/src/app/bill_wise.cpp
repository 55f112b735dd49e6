/*
 * Gathers a party's bills from two places: the opening bills stored in its ledger master's extra
 * JSON and the bill entries of its posted vouchers. domain::pendingBills then nets them into what
 * is still open, and pendingBillJson shapes one result for the screens.
 */
#include "app/bill_wise.hpp"

#include <cstdlib>

#include "app/record_fields.hpp"
#include "app/user_error.hpp"
#include "domain/calendar.hpp"
#include "domain/money.hpp"
#include "store/bill_refs_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

}  // namespace

// The ledger master keeps opening bills as the form sent them: amounts as
// numbers or text, the reference as ref_no or bill_no, dates maybe empty.
// What cannot be read as a positive amount is not a bill.
std::vector<domain::BillEntry> openingBillsOf(const store::LedgerRow& ledger) {
  std::vector<domain::BillEntry> bills;
  auto extra = json::parse(ledger.extra_json, nullptr, false);
  if (!extra.is_object() || !extra.contains("bill_wise_details")) return bills;
  auto list = extra["bill_wise_details"];
  // bill_wise_details may hold the array itself or JSON text of it, so text is parsed a second
  // time; anything still not an array gives no bills.
  if (list.is_string()) list = json::parse(list.get<std::string>(), nullptr, false);
  if (!list.is_array()) return bills;
  // Opening bills take the sign of the ledger's opening balance: under a credit opening, a bill of
  // 1200 rupees becomes -120000 paise.
  const std::int64_t sign = ledger.opening_paise < 0 ? -1 : 1;
  for (const auto& row : list) {
    if (!row.is_object()) continue;
    domain::Paise amount;
    // An amount that rupeesField refuses skips only that row instead of failing the whole ledger.
    try {
      amount = rupeesField(row, "amount", "Bill amount");
    } catch (const UserError&) {
      continue;
    }
    if (amount.value <= 0) continue;
    auto ref_no = trimmed(textField(row, "ref_no"));
    // ref_no is preferred over bill_no; a row with neither is dropped.
    if (ref_no.empty()) ref_no = trimmed(textField(row, "bill_no"));
    if (ref_no.empty()) continue;
    const auto date = domain::parseIsoDate(textField(row, "date"));
    // An unreadable date is stored as empty; the absent voucher id marks the bill as coming from
    // the ledger master.
    bills.push_back({"Opening", ref_no, date ? domain::formatIsoDate(*date) : "", "", sign * amount.value,
                     std::nullopt});
  }
  return bills;
}

std::vector<domain::PendingBill> openBillsOf(store::Database& db, const store::LedgerRow& ledger,
                                             std::optional<std::int64_t> except_voucher_id) {
  auto entries = openingBillsOf(ledger);
  // Entries of except_voucher_id are left out, so a voucher being altered does not count against
  // its own bills.
  auto posted = store::billEntriesOfLedger(db, ledger.id, except_voucher_id);
  entries.insert(entries.end(), std::make_move_iterator(posted.begin()), std::make_move_iterator(posted.end()));
  return domain::pendingBills(entries);
}

json pendingBillJson(const domain::PendingBill& bill) {
  return {{"ref_no", bill.ref_no},
          {"pending", domain::toJsonRupees({std::llabs(bill.pending_paise)})},
          {"side", bill.pending_paise < 0 ? "Cr" : "Dr"},
          {"date", bill.date},
          {"due_date", bill.due_date},
          {"bill_amount", domain::toJsonRupees({std::llabs(bill.bill_paise)})},
          {"ref_type", bill.ref_type},
          {"unique_id", bill.voucher_id ? "VCH-" + std::to_string(*bill.voucher_id) : ""}};
}

}  // namespace tavrello::app
