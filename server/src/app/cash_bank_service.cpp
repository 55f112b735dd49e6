/*
 * Serves a ledger's cash or bank book and its bank reconciliation. book() checks the range and the
 * ledger, then derives the opening balance from the ledger's opening plus postings before the
 * range. It builds each line from a statement row, its counter ledger and its clearing date,
 * totals inflows and outflows, and for the reconciliation form adds a statement. reconcile()
 * checks every entry before writing any of them inside one writer call, then stores or removes
 * each clearing that differs and logs it. bankLedgers() lists live bank balances; reads use
 * withReader and writes use withWriter.
 */
#include "app/cash_bank_service.hpp"

#include <cstdlib>
#include <optional>
#include <vector>

#include "app/open_company.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "domain/bank_reconciliation.hpp"
#include "domain/echo_text.hpp"
#include "domain/money.hpp"
#include "domain/report_rules.hpp"
#include "platform/clock.hpp"
#include "store/bank_store.hpp"
#include "store/books_store.hpp"
#include "store/reports_store.hpp"
#include "store/vouchers_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

// Converts paise into the rupee number that the JSON carries.
double rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

// Only the bank accounts and bank OD groups count here; cash-in-hand ledgers do not.
bool isBank(const LedgerClasses& classes, std::int64_t ledger_id) {
  return classes.under(ledger_id, "bank_accounts") || classes.under(ledger_id, "bank_od");
}

// An unknown id is NotFound, and a ledger of the wrong kind is refused as input. The reference
// points into `classes`, so it is valid only while `classes` lives.
const store::LedgerRow& bookLedger(const LedgerClasses& classes, std::int64_t ledger_id, bool bank_only) {
  const auto* ledger = classes.find(ledger_id);
  if (!ledger) throw UserError(UserError::Kind::NotFound, "There is no ledger with id " + std::to_string(ledger_id) + ".");
  if (bank_only ? !isBank(classes, ledger_id) : !classes.cashOrBank(ledger_id)) {
    refuseInput("'" + domain::echoed(ledger->name) + "' is not a " + (bank_only ? "bank" : "cash or bank") +
                " ledger. Choose one from the list.");
  }
  return *ledger;
}

// One line of the book: its statement row, the counter ledger's name, and the bank clearing date,
// which is empty while uncleared.
struct BookEntry {
  store::StatementRow row;
  std::string particulars;
  std::string bank_date;
};

// A positive amount is a debit (into the account) and a negative one a credit, with the other side
// 0. The unique_id "VCH-<id>" is the form that entryVoucherId accepts back.
json entryJson(const BookEntry& entry) {
  const auto amount = entry.row.amount_paise;
  return {{"date", entry.row.date},
          {"vch_type", entry.row.type_name},
          {"vch_no", entry.row.vch_no},
          {"particulars", entry.particulars},
          {"narration", entry.row.narration},
          {"debit", rupees(amount > 0 ? amount : 0)},
          {"credit", rupees(amount < 0 ? -amount : 0)},
          {"unique_id", "VCH-" + std::to_string(entry.row.voucher_id)},
          {"voucher_id", entry.row.voucher_id},
          {"parent_type", entry.row.kind},
          {"entry_mode", entry.row.entry_mode},
          {"bank_date", entry.bank_date}};
}

// Postings and clearings are fetched once for the whole range and then looked up by voucher id for
// each row. When counterLedger names no single ledger, the line reads "(as per details)".
std::vector<BookEntry> bookEntries(store::Database& db, const LedgerClasses& classes, std::int64_t ledger_id,
                                   const store::DateRange& range) {
  const auto postings = store::postingsBesideLedger(db, ledger_id, range);
  const auto clearings = store::clearingsInRange(db, ledger_id, range);
  std::vector<BookEntry> entries;
  for (auto& row : store::ledgerStatementRows(db, ledger_id, range)) {
    std::vector<domain::FlowPosting> flow;
    if (const auto found = postings.find(row.voucher_id); found != postings.end()) {
      for (const auto& posting : found->second) flow.push_back({posting.ledger_id, posting.amount_paise});
    }
    const auto counter = domain::counterLedger(flow, ledger_id);
    const auto clearing = clearings.find(row.voucher_id);
    entries.push_back({std::move(row), counter ? classes.name(*counter) : "(as per details)",
                       clearing == clearings.end() ? "" : clearing->second.bank_date});
  }
  return entries;
}

// The bank reconciliation statement at the range's end. Every entry of the
// bank dated on or before the end counts while the bank had not cleared it
// by then, however long ago it was made: a cheque of last month still out
// is still to be added back. `carried_*` are the uncleared amounts of the
// entries not listed for clearing, so the screen can recompute the
// statement from the listed rows as bank dates are typed.
json reconciliationStatement(store::Database& db, std::int64_t ledger_id, const store::DateRange& range,
                             const std::vector<BookEntry>& entries, const std::vector<bool>& listed,
                             std::int64_t book_balance) {
  // An open end becomes "9999-12-31" so any bank date falls before it, while the output's as_of
  // stays range.to, which may be empty.
  const std::string as_of = range.to.empty() ? "9999-12-31" : range.to;
  domain::UnclearedAmounts carried;
  // With an open start, every entry of the bank is already among `entries`, so nothing is carried
  // from before.
  if (!range.from.empty()) carried = store::unclearedDatedBefore(db, ledger_id, range.from, as_of);
  std::vector<domain::BankBookLine> lines;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Listed rows go in with their bank dates so that the statement matches what the screen
    // recomputes. An unlisted row adds to the carried amounts only if it was still uncleared at
    // as_of.
    if (listed[i]) {
      lines.push_back({entries[i].row.amount_paise, entries[i].bank_date});
    } else if (domain::unclearedAt(entries[i].bank_date, as_of)) {
      domain::addUncleared(carried, entries[i].row.amount_paise);
    }
  }
  const auto statement = domain::bankStatement(book_balance, carried, lines, as_of);
  return {{"as_of", range.to},
          {"book_balance", rupees(statement.book_balance_paise)},
          {"uncleared_withdrawals", rupees(statement.uncleared.withdrawals_paise)},
          {"uncleared_deposits", rupees(statement.uncleared.deposits_paise)},
          {"bank_balance", rupees(statement.bank_balance_paise)},
          {"carried_withdrawals", rupees(carried.withdrawals_paise)},
          {"carried_deposits", rupees(carried.deposits_paise)}};
}

struct ClearingChange {
  store::StoredVoucher voucher;
  std::string bank_date;  // empty: un-clear
  std::int64_t amount_paise = 0;
};

// Accepts a positive integer voucher_id, a digits-only string, or unique_id "VCH-" followed by
// digits. The size limit below 19 allows at most 14 digits after the prefix, which stoll always
// fits. An integer of zero or less falls through to unique_id.
std::int64_t entryVoucherId(const json& entry) {
  if (!entry.is_object()) refuseInput("Each cleared entry must be an object with voucher_id and bank_date.");
  const auto id = entry.find("voucher_id");
  if (id != entry.end() && id->is_number_integer() && id->get<std::int64_t>() > 0) return id->get<std::int64_t>();
  if (id != entry.end() && id->is_string()) {
    const auto text = id->get<std::string>();
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) return std::stoll(text);
  }
  const auto unique = entry.find("unique_id");
  if (unique != entry.end() && unique->is_string()) {
    const auto text = unique->get<std::string>();
    if (text.rfind("VCH-", 0) == 0 && text.size() > 4 && text.size() < 19 &&
        text.find_first_not_of("0123456789", 4) == std::string::npos) {
      return std::stoll(text.substr(4));
    }
  }
  refuseInput("A cleared entry names no voucher: send its voucher_id.");
}

// A missing or null bank_date means un-clear. Any other non-string value is refused, and a string
// is passed through reportDate under the field name bank_date.
std::string entryBankDate(const json& entry) {
  const auto found = entry.find("bank_date");
  if (found == entry.end() || found->is_null()) return "";
  if (!found->is_string()) refuseInput("bank_date must be a date (YYYY-MM-DD) or empty.");
  return reportDate(found->get<std::string>(), "bank_date");
}

// Reorders YYYY-MM-DD into DD-MM-YYYY by position; text of any other length is returned as it is.
std::string indianDate(const std::string& iso) {
  return iso.size() == 10 ? iso.substr(8, 2) + "-" + iso.substr(5, 2) + "-" + iso.substr(0, 4) : iso;
}

// The voucher must exist with status "normal" and have a non-zero net amount on this ledger. The
// bank date may not precede the voucher date, and plain string comparison works here because both
// dates are ISO text. The net amount is stored with the clearing.
ClearingChange checkedChange(store::Database& db, std::int64_t ledger_id, const json& entry) {
  const auto voucher_id = entryVoucherId(entry);
  auto voucher = store::findVoucher(db, voucher_id);
  if (!voucher || voucher->status != "normal") {
    refuseInput("Voucher " + std::to_string(voucher_id) + " is not in the books (missing, cancelled or not regular).");
  }
  const auto amount = store::voucherNetOnLedger(db, voucher_id, ledger_id);
  const std::string label = voucher->type_name + " " + domain::echoed(voucher->vch_no);
  if (amount == 0) refuseInput(label + " has no amount on this bank, so there is nothing to clear.");
  auto bank_date = entryBankDate(entry);
  if (!bank_date.empty() && bank_date < voucher->date) {
    refuseInput("The bank date " + indianDate(bank_date) + " of " + label + " is before its voucher date " +
                indianDate(voucher->date) + ": the bank cannot clear an entry before it was made.");
  }
  return {std::move(*voucher), std::move(bank_date), amount};
}

}  // namespace

json CashBankService::bankLedgers(std::int64_t company_id) const {
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto classes = LedgerClasses::load(db);
    // Empty bounds give every posting, so this is the live balance; a negative sum shows as Cr.
    const auto posted = store::ledgerPostedTotals(db, "", "");
    json ledgers = json::array();
    for (const auto& ledger : classes.ledgers()) {
      if (!isBank(classes, ledger.id)) continue;
      // The balance as the ledger list shows it: live, unsigned, with its side.
      const auto found = posted.find(ledger.id);
      const std::int64_t live = ledger.opening_paise + (found != posted.end() ? found->second : 0);
      ledgers.push_back({{"ledger_id", ledger.id},
                         {"ledger_name", ledger.name},
                         {"group_name", ledger.group_name},
                         {"opening_balance", rupees(std::llabs(live))},
                         {"balance_type", live < 0 ? "Cr" : "Dr"}});
    }
    return ledgers;
  });
}

json CashBankService::book(std::int64_t company_id, const BookRequest& request) const {
  const store::DateRange range{reportDate(request.from, "from_date"), reportDate(request.to, "to_date")};
  // ISO dates compare correctly as strings; an open end skips the check.
  if (!range.from.empty() && !range.to.empty() && range.from > range.to) {
    refuseInput("The range starts after it ends: from_date must be on or before to_date.");
  }
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto classes = LedgerClasses::load(db);
    const auto& ledger = bookLedger(classes, request.ledger_id, request.is_brs);
    // With an open start the opening is just the ledger's own opening balance; otherwise
    // everything posted before from_date is added to it.
    const std::int64_t opening =
        ledger.opening_paise + (range.from.empty() ? 0 : store::ledgerPostedBefore(db, ledger.id, range.from));
    const auto entries = bookEntries(db, classes, ledger.id, range);
    std::int64_t inward = 0;
    std::int64_t outward = 0;
    json listed_entries = json::array();
    std::vector<bool> listed;
    for (const auto& entry : entries) {
      (entry.row.amount_paise > 0 ? inward : outward) += std::llabs(entry.row.amount_paise);
      // The plain book lists every entry, while the reconciliation form lists only uncleared
      // entries unless show_reconciled is set.
      listed.push_back(!request.is_brs || request.show_reconciled || entry.bank_date.empty());
      if (listed.back()) listed_entries.push_back(entryJson(entry));
    }
    const std::int64_t closing = opening + inward - outward;
    json book = {{"ledger_id", ledger.id},
                 {"ledger_name", ledger.name},
                 {"from_date", range.from},
                 {"to_date", range.to},
                 {"opening_balance", rupees(std::llabs(opening))},
                 {"balance_type", opening < 0 ? "Cr" : "Dr"},
                 {"entries", std::move(listed_entries)},
                 {"total_inward", rupees(inward)},
                 {"total_outward", rupees(outward)},
                 {"closing_balance", rupees(closing)},
                 {"closing_type", closing < 0 ? "Cr" : "Dr"}};
    // The statement starts from this closing balance as the book balance.
    if (request.is_brs) book["statement"] = reconciliationStatement(db, ledger.id, range, entries, listed, closing);
    return book;
  });
}

int CashBankService::reconcile(std::int64_t company_id, const Session& session, std::int64_t ledger_id,
                               const json& entries) const {
  // A non-array body is refused before the company is even opened.
  if (!entries.is_array()) refuseInput("cleared_entries must be a list.");
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    const auto classes = LedgerClasses::load(db);
    const auto& ledger = bookLedger(classes, ledger_id, true);
    std::vector<ClearingChange> changes;
    // Each entry is checked here first, so a refusal throws before anything is written.
    for (const auto& entry : entries) changes.push_back(checkedChange(db, ledger.id, entry));
    int changed = 0;
    for (const auto& change : changes) {
      const auto before = store::findClearing(db, ledger.id, change.voucher.voucher_id);
      const std::string before_date = before ? before->bank_date : "";
      // An unchanged date is skipped: it is neither written, logged nor counted. A voucher listed
      // twice with different dates is applied in order, so the later date wins and both changes
      // are logged.
      if (before_date == change.bank_date) continue;
      if (change.bank_date.empty()) {
        store::removeClearing(db, ledger.id, change.voucher.voucher_id);
      } else {
        store::writeClearing(db, ledger.id, change.voucher.voucher_id, {change.bank_date, change.amount_paise});
      }
      store::EditLogEntry log;
      log.at = platform::utcTimestamp(platform::unixSecondsNow());
      log.username = session.user;
      // The log knows four actions; a clearing alters the voucher's bank
      // line, and its before/after dates tell clearing from un-clearing.
      log.action = "alter";
      log.entity = "bank_clearing";
      log.entity_id = change.voucher.voucher_id;
      log.vch_type = change.voucher.type_name;
      log.vch_no = change.voucher.vch_no;
      log.before_json = json{{"ledger_id", ledger.id}, {"bank_date", before_date}}.dump();
      log.after_json = json{{"ledger_id", ledger.id}, {"bank_date", change.bank_date}}.dump();
      store::appendEditLog(db, log);
      ++changed;
    }
    // The count of changed clearings, not the number of entries sent.
    return changed;
  });
}

}  // namespace tavrello::app
