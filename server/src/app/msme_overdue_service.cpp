/*
 * Builds the MSME overdue report as on a date. Each sundry creditor flagged is_msme whose balance
 * shows money owed has its bill-wise references read into unpaid bills. Each bill past its due
 * date goes either to the rule-bound list or to the medium list. A supplier owed money whose bills
 * cannot be read goes to a third list with its balance only. The helpers read a supplier from its
 * ledger's extra record, net pooled payments against the oldest bills, and render one bill row,
 * all inside a single reader over every hub.
 */
#include "app/msme_overdue_service.hpp"

#include <algorithm>

#include "app/open_company.hpp"
#include "app/party_bills.hpp"
#include "app/party_terms.hpp"
#include "app/record_fields.hpp"
#include "app/report_basis.hpp"
#include "domain/money.hpp"
#include "domain/msme_rule.hpp"
#include "domain/outstanding.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

// Wraps a paise count for domain::toJsonRupees, so every amount in the report is rendered the same
// way.
json rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

// An MSME supplier as its ledger master describes it.
struct Supplier {
  // Points into the ledgers loaded by LedgerClasses inside report's reader callback, so a Supplier
  // is only used while that callback runs.
  const store::LedgerRow* ledger = nullptr;
  // The ledger's extra_json parsed with exceptions off, so a malformed record does not stop the
  // report.
  json extra;
  // Stays Unstated until report reads msme_type. The class decides both the due-date rule and the
  // output list a bill joins.
  domain::MsmeClass msme_class = domain::MsmeClass::Unstated;
  // Whole days from partyTermsOf; 0 when the master has none or it cannot be read.
  std::int64_t credit_days = 0;
};

// Wording depends on class and period. A class the payment rule does not bind always gets the
// plain agreed-days text. A bound class with no period, or with one above kMsmeAgreedDaysCap, gets
// a text naming that case; for example, 60 agreed days gets the exceeds text when 60 is above the
// cap.
std::string reasonForDelay(const Supplier& supplier) {
  const auto days = supplier.credit_days;
  if (!domain::boundByPaymentRule(supplier.msme_class)) {
    return "Not paid within the agreed " + std::to_string(days) + " days";
  }
  if (days <= 0) return "No credit period agreed: payment was due within 15 days";
  if (days > domain::kMsmeAgreedDaysCap) {
    return "Agreed credit of " + std::to_string(days) + " days exceeds the 45 days the law allows";
  }
  return "Not paid within the agreed " + std::to_string(days) + " days";
}

// The supplier's unpaid bills after unallocated payments and advances,
// oldest first. Amounts positive (owed).
std::vector<domain::MsmeBill> unpaidBills(const std::vector<domain::OutstandingBill>& bills) {
  std::vector<domain::MsmeBill> owed;
  std::int64_t unallocated = 0;
  for (const auto& bill : bills) {
    // Negated because a supplier's bill sits on the credit side. A pending_paise of -5000 becomes
    // 5000 owed, while +2000 becomes -2000 and counts as paid ahead.
    const auto owed_paise = -bill.pending_paise;  // a supplier's bill is a credit
    // Only New Ref and Opening bills with a date are listed. An owed amount of any other type, or
    // one with an empty date, is dropped from both branches.
    const bool dated_bill = bill.ref_type == "New Ref" || bill.ref_type == "Opening";
    if (owed_paise > 0 && dated_bill && !bill.date.empty()) {
      owed.push_back({bill.ref_no, bill.date, bill.due_date, owed_paise, bill.voucher_id});
    } else if (owed_paise < 0) {
      unallocated += -owed_paise;  // paid ahead or on account
    }
  }
  // Compares the date strings directly; stable_sort keeps the reference order among bills of the
  // same day.
  std::stable_sort(owed.begin(), owed.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
  // The oldest-first list and the pooled unallocated sum both go to afterUnallocatedPayments,
  // whose result is what the report treats as still owed.
  return domain::afterUnallocatedPayments(owed, unallocated);
}

// due_days counts from the purchase date to as_on, while overdue_days, passed in, counts from the
// due date. A count that cannot be taken is shown as 0.
json billJson(const Supplier& supplier, const domain::MsmeBill& bill, const std::string& due_date,
              std::int64_t overdue_days, const std::string& as_on) {
  const auto& ledger = *supplier.ledger;
  return {{"ledger_id", ledger.id},
          {"party_name", ledger.name},
          {"pan_no", textField(supplier.extra, "pan_no")},
          {"udyam_no", textField(supplier.extra, "udyam_no")},
          {"msme_type", textField(supplier.extra, "msme_type")},
          {"vch_no", bill.ref_no},
          {"unique_id", bill.voucher_id ? "VCH-" + std::to_string(*bill.voucher_id) : ""},
          {"purchase_date", bill.date},
          {"credit_days", supplier.credit_days},
          {"due_date", due_date},
          {"due_days", domain::overdueDays(bill.date, as_on).value_or(0)},
          {"overdue_days", overdue_days},
          {"pending_amount", rupees(bill.pending_paise)},
          {"reason_for_delay", reasonForDelay(supplier)}};
}

}  // namespace

json MsmeOverdueService::report(std::int64_t company_id, const std::string& as_on_text,
                                const std::string& today) const {
  // reportDate refuses a malformed date; an empty one falls back to today.
  auto as_on = reportDate(as_on_text, "as_on");
  if (as_on.empty()) as_on = today;
  json bound = json::array();
  json medium = json::array();
  json unreadable = json::array();
  const auto company = openCompany(databases_, company_id);
  // All three lists are filled inside this callback, and the Supplier pointers into classes are
  // not kept past it.
  company->withReader([&](store::Database& db) {
    const store::HubScope every_hub;
    const auto classes = LedgerClasses::load(db);
    // Each ledger's posted total from no start date up to as_on, over every hub, keyed by ledger
    // id.
    const auto posted = store::postedByLedger(db, every_hub, {"", as_on});
    const auto references = referencesByParty(db, every_hub, as_on);
    // Passed when a supplier has no references, so billsFromPartyReferences always receives a
    // list.
    const std::vector<domain::BillEntry> none;
    for (const auto& ledger : classes.ledgers()) {
      if (!classes.under(ledger.id, "sundry_creditors")) continue;
      Supplier supplier{&ledger, json::parse(ledger.extra_json, nullptr, false)};
      if (!flagSet(supplier.extra, "is_msme")) continue;
      supplier.msme_class = domain::msmeClassOf(textField(supplier.extra, "msme_type"));
      supplier.credit_days = partyTermsOf(ledger.extra_json).credit_days;

      // Balance is debit-positive, opening plus postings. For example, an opening of -10000 with
      // +4000 posted leaves -6000, i.e. 6000 paise owed. Zero or above means nothing is owed and
      // the supplier is skipped.
      auto balance = ledger.opening_paise;
      if (const auto found = posted.find(ledger.id); found != posted.end()) balance += found->second;
      if (balance >= 0) continue;  // nothing owed to this supplier

      const auto found = references.find(ledger.id);
      // The last argument is true, so the ledger's opening bills always count, as the scope here
      // is every hub.
      const auto bills = billsFromPartyReferences(ledger, found != references.end() ? found->second : none, balance,
                                                  true);
      // Empty means no references and no opening bills, so the balance cannot be split into bills.
      // The supplier is listed apart with the whole amount owed.
      if (bills.empty()) {
        unreadable.push_back({{"ledger_id", ledger.id}, {"party_name", ledger.name}, {"pending_amount", rupees(-balance)}});
        continue;
      }
      // Decided once per supplier; it picks both the due-date function and the list each overdue
      // bill joins.
      const bool bound_by_rule = domain::boundByPaymentRule(supplier.msme_class);
      for (const auto& bill : unpaidBills(bills)) {
        const auto due = bound_by_rule ? domain::msmeDueDate(bill.date, bill.agreed_due, supplier.credit_days)
                                       : domain::dueDateOf(bill.date, bill.agreed_due, supplier.credit_days);
        const auto overdue = domain::overdueDays(due, as_on).value_or(0);
        // Bills not yet due, or whose overdue count cannot be taken (value_or(0)), are left out.
        if (overdue <= 0) continue;
        (bound_by_rule ? bound : medium).push_back(billJson(supplier, bill, due, overdue, as_on));
      }
    }
  });
  // The bound rows keep supplier order, each supplier's bills oldest first as unpaidBills returned
  // them.
  return {{"as_on", as_on}, {"bills", std::move(bound)}, {"medium", std::move(medium)},
          {"without_references", std::move(unreadable)}};
}

}  // namespace tavrello::app
