/*
 * Builds the outstanding report. Each debtor or creditor ledger with a nonzero balance up to `to`
 * in the chosen hub scope has its bills read from its references, or rebuilt from its newest
 * vouchers when it has none. Each bill is rendered with its due date, overdue days and simple
 * interest. One map of voucher headings lives for the whole call and is filled as bills are found,
 * so each voucher is looked up at most once. A party's interest total is summed from its bill
 * rows.
 */
#include "app/outstanding_service.hpp"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "app/bill_wise.hpp"
#include "app/open_company.hpp"
#include "app/party_bills.hpp"
#include "app/party_terms.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "domain/money.hpp"
#include "domain/outstanding.hpp"
#include "store/outstanding_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

json rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

using VoucherOf = store::VoucherHeading;

// Passed when a party has no references, so billsFromPartyReferences always has a list to read.
const std::vector<domain::BillEntry> kNoReferences;

// A party as the report reads it: receivable (sundry debtors) or payable,
// and the direction that makes what is to be collected or paid positive.
struct PartyView {
  const store::LedgerRow* ledger = nullptr;
  bool receivable = true;
  std::int64_t balance_paise = 0;  // debit positive
  PartyTerms terms;
  // Multiplying by this makes a debit-positive amount positive when it is to be collected or paid;
  // a creditor's -5000 becomes 5000.
  std::int64_t direction() const { return receivable ? 1 : -1; }
};

// Only an owed bill that is neither On Account nor Advance gets a due date; the others get an
// empty one. The bill's interest is handed back through interest_paise, so partyJson can total it.
json billJson(const domain::OutstandingBill& bill, const PartyView& party, const VoucherOf* voucher,
              const std::string& as_on, std::int64_t& interest_paise) {
  const auto pending = bill.pending_paise * party.direction();  // positive: to collect or to pay
  const bool owed = pending > 0 && bill.ref_type != "On Account" && bill.ref_type != "Advance";
  const auto due = owed ? domain::dueDateOf(bill.date, bill.due_date, party.terms.credit_days) : "";
  const auto overdue = domain::overdueDays(due, as_on);
  // Both the flag and a positive rate are needed; a rate of 0 charges nothing even with
  // activate_interest Yes.
  const bool charged = party.terms.interest_on && party.terms.interest_rate_micro > 0;
  const auto interest =
      charged && overdue ? domain::simpleInterestPaise(pending, *overdue, party.terms.interest_rate_micro) : 0;
  interest_paise = interest;
  // Without a voucher heading, an opening bill shows Opening and any other bill shows a dash.
  std::string vch_type = bill.ref_type == "Opening" ? "Opening" : "-";
  if (voucher) vch_type = voucher->vch_type;
  return {{"ref_no", bill.ref_no},
          {"ref_type", bill.ref_type},
          {"vch_type", vch_type},
          {"vch_no", voucher ? voucher->vch_no : ""},
          {"parent_type", voucher ? voucher->kind : ""},
          {"entry_mode", voucher ? voucher->entry_mode : ""},
          {"unique_id", bill.voucher_id ? "VCH-" + std::to_string(*bill.voucher_id) : ""},
          {"date", bill.date},
          {"due_date", due},
          {"overdue_days", overdue ? json(*overdue) : json(nullptr)},
          {"bill_amount", rupees(std::llabs(bill.bill_paise))},
          {"pending_amount", rupees(pending)},
          {"side", bill.pending_paise < 0 ? "Cr" : "Dr"},
          {"interest_days", charged && overdue ? *overdue : 0},
          {"interest_amount", rupees(interest)}};
}

// The party's bills for a party with no references at all: its balance
// matched against its latest vouchers on the balance's side.
std::vector<domain::OutstandingBill> rebuiltBills(store::Database& db, const PartyView& party,
                                                  const store::HubScope& scope, const std::string& as_on,
                                                  std::unordered_map<std::int64_t, VoucherOf>& vouchers) {
  std::vector<domain::PartyPosting> latest;
  // The amount the walk must explain; a balance of -15000 wants 15000 paise of lines.
  const auto wanted = std::llabs(party.balance_paise);
  std::int64_t covered = 0;
  store::ledgerVouchersNewestFirst(db, party.ledger->id, scope, as_on, [&](const store::LedgerVoucherLine& line) {
    // Lines on the other side from the balance are passed over; returning true keeps the walk
    // going.
    if ((line.amount_paise < 0) != (party.balance_paise < 0)) return true;
    latest.push_back({line.voucher_id, line.vch_no, line.date, line.amount_paise});
    // Headings are stored as the walk finds them, so report does not look these vouchers up again.
    vouchers[line.voucher_id] = {line.vch_type, line.vch_no, line.kind, line.entry_mode};
    covered += std::llabs(line.amount_paise);
    // Returning false stops the walk once the collected lines reach the balance. Wanting 15000
    // with newest lines of 8000 and then 10000, the walk stops after the second, having covered
    // 18000. Both lines and the balance go to billsFromLatestPostings.
    return covered < wanted;
  });
  return domain::billsFromLatestPostings(latest, party.balance_paise);
}

json partyJson(const PartyView& party, const std::vector<domain::OutstandingBill>& bills, bool from_references,
               const std::unordered_map<std::int64_t, VoucherOf>& vouchers, const std::string& as_on) {
  json list = json::array();
  std::int64_t interest = 0;
  for (const auto& bill : bills) {
    // Stays null when the map holds no heading for the bill's voucher; billJson then fills blanks.
    const VoucherOf* voucher = nullptr;
    if (bill.voucher_id) {
      const auto found = vouchers.find(*bill.voucher_id);
      if (found != vouchers.end()) voucher = &found->second;
    }
    std::int64_t bill_interest = 0;
    list.push_back(billJson(bill, party, voucher, as_on, bill_interest));
    interest += bill_interest;
  }
  const auto& ledger = *party.ledger;
  return {{"ledger_id", ledger.id},
          {"party_name", ledger.name},
          {"ledger_name", ledger.name},
          {"group_name", ledger.group_name},
          {"type", party.receivable ? "Receivable" : "Payable"},
          {"balance_type", party.balance_paise < 0 ? "Cr" : "Dr"},
          {"closing_balance", rupees(std::llabs(party.balance_paise))},
          {"pending_amount", rupees(party.balance_paise * party.direction())},
          {"credit_days", party.terms.credit_days},
          {"credit_limit", rupees(party.terms.credit_limit_paise)},
          {"activate_interest", party.terms.interest_on ? "Yes" : "No"},
          {"interest_rate", static_cast<double>(party.terms.interest_rate_micro) / 1e6},
          {"interest_amount", rupees(interest)},
          {"bills_from", from_references ? "references" : "vouchers"},
          {"bills", std::move(list)}};
}

}  // namespace

json OutstandingService::report(std::int64_t company_id, const std::string& from_text, const std::string& to_text,
                                const std::string& hub, const std::string& today) const {
  // from is only checked and answered back; it does not narrow the bills.
  const auto from = reportDate(from_text, "from");
  auto to = reportDate(to_text, "to");
  if (to.empty()) to = today;
  // Skipped when from is empty; otherwise a range ending before it starts is refused before the
  // company is opened.
  if (!from.empty() && from > to) refuseInput("The range must not end before it begins.");
  const auto company = openCompany(databases_, company_id);
  json parties = json::array();
  company->withReader([&](store::Database& db) {
    const auto scope = resolveHubScope(db, hub);
    // Whether the scope holds ledger openings decides both the opening balance used and whether
    // opening bills are read.
    const bool openings = scopeHoldsOpenings(scope);
    const auto classes = LedgerClasses::load(db);
    // Each ledger's posted total from no start up to to, within the scope.
    const auto posted = store::postedByLedger(db, scope, {"", to});

    const auto entries = referencesByParty(db, scope, to);
    std::unordered_map<std::int64_t, VoucherOf> vouchers;  // headings of the vouchers of open bills

    for (const auto& ledger : classes.ledgers()) {
      if (!classes.debtorOrCreditor(ledger.id)) continue;
      // receivable is true only for ledgers under sundry_debtors; any other debtor-or-creditor
      // ledger is read as payable.
      PartyView party{&ledger, classes.under(ledger.id, "sundry_debtors"), openings ? ledger.opening_paise : 0,
                      partyTermsOf(ledger.extra_json)};
      if (const auto found = posted.find(ledger.id); found != posted.end()) party.balance_paise += found->second;
      // Parties with a zero balance are left out of the report.
      if (party.balance_paise == 0) continue;

      const auto found = entries.find(ledger.id);
      auto bills = billsFromPartyReferences(ledger, found != entries.end() ? found->second : kNoReferences,
                                            party.balance_paise, openings);
      const bool from_references = !bills.empty();
      // An empty result means neither references nor opening bills exist, so the balance is
      // matched against the newest vouchers. rebuiltBills fills the heading map itself.
      if (!from_references) bills = rebuiltBills(db, party, scope, to, vouchers);
      for (const auto& bill : bills) {
        // Bills without a voucher, or with a heading already known, need no lookup. A voucher with
        // no heading found stays out of the map, and its row shows blanks.
        if (!bill.voucher_id || vouchers.contains(*bill.voucher_id)) continue;
        if (auto heading = store::voucherHeading(db, *bill.voucher_id)) vouchers.emplace(*bill.voucher_id, *heading);
      }
      parties.push_back(partyJson(party, bills, from_references, vouchers, to));
    }
  });
  // as_on repeats to; interest_basis is a fixed label for the screen.
  return {{"from", from}, {"to", to}, {"as_on", to}, {"interest_basis", "simple, actual days / 365"},
          {"parties", std::move(parties)}};
}

}  // namespace tavrello::app
