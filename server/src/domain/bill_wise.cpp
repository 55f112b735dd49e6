/*
 * Works out a party's open bills from its bill-wise entries, and checks a voucher's requested
 * references against them. pendingBills makes two passes: it first gathers every bill opened under
 * a reference number, then sets each "Agst Ref" against the bill it names. It then drops bills
 * that net to zero and sorts the rest. checkReferences takes such a list of open bills and answers
 * with the first problem it finds, as a sentence for the user.
 */
#include "domain/bill_wise.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "domain/money.hpp"

namespace tavrello::domain {
namespace {

// "Agst Ref" and "On Account" rows never open a bill; "Opening" does, though a voucher cannot send
// it.
bool opensBill(const std::string& ref_type) {
  return ref_type == "New Ref" || ref_type == "Advance" || ref_type == "Opening";
}

// Shows the magnitude only, so -150000 and 150000 paise give the same text; the messages state the
// side in words where it matters.
std::string rupees(std::int64_t paise) { return "\u20b9 " + formatRupeesIndian({std::llabs(paise)}); }

}  // namespace

bool isBillRefType(const std::string& ref_type) {
  return ref_type == "New Ref" || ref_type == "Agst Ref" || ref_type == "Advance" || ref_type == "On Account";
}

std::vector<PendingBill> pendingBills(std::span<const BillEntry> entries) {
  std::vector<PendingBill> bills;
  std::map<std::string, std::size_t> by_ref;  // reference -> index in bills
  for (const auto& entry : entries) {
    // A row with no reference number could never be named by an "Agst Ref", so it opens nothing.
    if (!opensBill(entry.ref_type) || entry.ref_no.empty()) continue;
    const auto found = by_ref.find(entry.ref_no);
    if (found == by_ref.end()) {
      by_ref.emplace(entry.ref_no, bills.size());
      bills.push_back({entry.ref_no, entry.ref_type, entry.date, entry.due_date, entry.amount_paise,
                       entry.amount_paise, entry.voucher_id});
    } else {
      // A second New Ref under the same number adds to that bill.
      auto& bill = bills[found->second];
      bill.bill_paise += entry.amount_paise;
      bill.pending_paise += entry.amount_paise;
    }
  }
  // Runs only after every opening is known, so a settlement listed before its bill still counts.
  for (const auto& entry : entries) {
    if (entry.ref_type != "Agst Ref") continue;
    const auto found = by_ref.find(entry.ref_no);
    // A settlement of a bill that no longer exists (its invoice was
    // deleted) settles nothing.
    if (found != by_ref.end()) bills[found->second].pending_paise += entry.amount_paise;
  }
  // A bill of +100000 settled by -100000 nets to 0 and goes; one over-settled to -5000 stays, now
  // open on the other side.
  std::erase_if(bills, [](const PendingBill& bill) { return bill.pending_paise == 0; });
  // Dates compare as YYYY-MM-DD strings, so an opening bill with an empty date sorts first;
  // stable_sort keeps first-appearance order on ties.
  std::stable_sort(bills.begin(), bills.end(), [](const PendingBill& a, const PendingBill& b) {
    return a.date != b.date ? a.date < b.date : a.ref_no < b.ref_no;
  });
  return bills;
}

std::optional<std::string> checkReferences(std::span<const RequestedRef> refs, std::int64_t party_posting_paise,
                                           std::span<const PendingBill> open_bills, const std::string& party_name) {
  // Summed in 128 bits so that many large amounts cannot overflow before the comparison.
  __int128 allocated = 0;
  for (const auto& ref : refs) allocated += ref.amount_paise;
  if (allocated > std::llabs(party_posting_paise)) {
    return "The bill references add up to " + rupees(static_cast<std::int64_t>(allocated)) + ", more than the " +
           rupees(party_posting_paise) + " posted to " + party_name + ". Nothing was saved.";
  }
  // A zero posting counts as positive.
  const std::int64_t sign = party_posting_paise < 0 ? -1 : 1;
  std::map<std::string, std::int64_t> settled;  // per bill within this voucher
  for (const auto& ref : refs) {
    if (ref.ref_type != "Agst Ref") continue;
    const auto bill = std::find_if(open_bills.begin(), open_bills.end(),
                                   [&](const PendingBill& open) { return open.ref_no == ref.ref_no; });
    if (bill == open_bills.end()) {
      return "'" + ref.ref_no + "' is not a pending bill of " + party_name + ". Nothing was saved.";
    }
    // A debtor's positive bill is settled only by a negative posting; a zero-amount reference is
    // let through.
    if ((bill->pending_paise < 0) == (sign < 0) && ref.amount_paise != 0) {
      return "Bill '" + ref.ref_no + "' of " + party_name + " is open on the same side as this voucher, so it " +
             "cannot be settled by it. Nothing was saved.";
    }
    // Accumulates per bill across this voucher's references: two references of 600 against 1000
    // pending fail on the second, at 1200.
    auto& so_far = settled[ref.ref_no];
    so_far += ref.amount_paise;
    if (so_far > std::llabs(bill->pending_paise)) {
      return "Only " + rupees(bill->pending_paise) + " is pending on bill '" + ref.ref_no + "' of " + party_name +
             "; " + rupees(so_far) + " cannot be set against it. Nothing was saved.";
    }
  }
  return std::nullopt;
}

}  // namespace tavrello::domain
