/*
 * Builds the day book: the vouchers of a date range and hub as JSON rows, with their cash-and-bank
 * inward and outward figures and taxes, plus opening and closing totals. daybook checks the dates
 * and opens the company, then does all reading inside one withReader call: it resolves the hub
 * scope and loads the vouchers oldest first. NumbersOnly stops at the numbering fields. Full
 * detail loads ledger classes, postings and line taxes, turns each voucher into a DaybookEntry and
 * its JSON, adds taxes and sums the flows. Amounts stay in paise until written as rupees.
 */
#include "app/daybook_service.hpp"

#include <cstdlib>

#include "app/open_company.hpp"
#include "app/user_error.hpp"
#include "domain/money.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

constexpr const char* kCancelledParty = "*** CANCELLED ***";

double rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

std::string voucherReference(std::int64_t voucher_id) { return "VCH-" + std::to_string(voucher_id); }

// The registers list each voucher with its taxes; a voucher without lines
// (or a cancelled one) shows none.
void addTaxes(json& entry, const std::map<std::int64_t, store::LineTaxes>& taxes, const store::ReportVoucher& head) {
  store::LineTaxes found;
  // A cancelled voucher, or one with no line taxes, reports the fields of a default LineTaxes
  // instead of stored figures.
  if (const auto it = taxes.find(head.voucher_id); it != taxes.end() && head.status != "cancelled") found = it->second;
  entry["taxable_value"] = rupees(found.taxable_paise);
  entry["cgst"] = rupees(found.cgst_paise);
  entry["sgst"] = rupees(found.sgst_paise);
  entry["igst"] = rupees(found.igst_paise);
  entry["cess"] = rupees(found.cess_paise);
  // tax_amount adds the four taxes but not the taxable value: cgst 900 and sgst 900 paise give
  // 18.00.
  entry["tax_amount"] = rupees(found.cgst_paise + found.sgst_paise + found.igst_paise + found.cess_paise);
}

}  // namespace

DaybookEntry daybookEntry(const store::ReportVoucher& head, const std::vector<store::PostingRow>& postings,
                          const LedgerClasses& classes) {
  std::vector<domain::FlowPosting> flow_postings;
  flow_postings.reserve(postings.size());
  for (const auto& posting : postings) {
    // When the voucher names a party ledger, only postings to that ledger count as party postings;
    // otherwise any debtor or creditor posting does.
    const bool party = head.party_ledger_id ? posting.ledger_id == *head.party_ledger_id
                                            : classes.debtorOrCreditor(posting.ledger_id);
    flow_postings.push_back({posting.ledger_id, posting.amount_paise, classes.cashOrBank(posting.ledger_id), party});
  }
  DaybookEntry entry;
  entry.head = head;
  entry.flow = domain::voucherFlow(head.status, head.kind, flow_postings, head.total_paise);
  if (head.party_ledger_id) {
    entry.party = classes.name(*head.party_ledger_id);
  } else if (const auto largest = domain::largestPostingLedger(flow_postings)) {
    entry.party = classes.name(*largest);
  } else {
    entry.party = "Unknown";
  }
  return entry;
}

json daybookEntryJson(const DaybookEntry& entry) {
  const auto& head = entry.head;
  // A cancelled voucher keeps its party in particulars but shows the cancelled marker as
  // party_name, a blank narration and a total of 0.
  const bool cancelled = head.status == "cancelled";
  return {{"voucher_id", head.voucher_id},
          {"unique_id", voucherReference(head.voucher_id)},
          {"date", head.date},
          {"vch_date", head.date},
          {"vch_no", head.vch_no},
          {"vch_type", head.type_name},
          {"parent_type", head.kind},
          {"entry_mode", head.entry_mode},
          {"party_name", cancelled ? kCancelledParty : entry.party},
          {"particulars", entry.party},
          {"narration", cancelled ? "" : head.narration},
          {"inward", rupees(entry.flow.inward_paise)},
          {"outward", rupees(entry.flow.outward_paise)},
          {"total_amount", rupees(cancelled ? 0 : entry.flow.total_paise)},
          {"status", head.status},
          {"hub_id", head.hub_id ? json(*head.hub_id) : json(nullptr)}};
}

Daybook DaybookService::daybook(std::int64_t company_id, const std::string& from_text, const std::string& to_text,
                                const std::string& hub_text, DaybookDetail detail) const {
  const store::DateRange range{reportDate(from_text, "from"), reportDate(to_text, "to")};
  // Either end may be empty, meaning open; the two texts are compared only when both are given.
  if (!range.from.empty() && !range.to.empty() && range.from > range.to) {
    refuseInput("The range starts after it ends: 'from' must be on or before 'to'.");
  }
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto scope = resolveHubScope(db, hub_text);
    const auto heads = store::vouchersInRange(db, scope, range, store::VoucherOrder::Oldest, /*normal_only=*/false);
    Daybook book;
    // NumbersOnly writes no amounts, party or narration, and `totals` stays an empty object.
    if (detail == DaybookDetail::NumbersOnly) {
      for (const auto& head : heads) {
        book.entries.push_back({{"unique_id", voucherReference(head.voucher_id)},
                                {"date", head.date},
                                {"vch_date", head.date},
                                {"vch_no", head.vch_no},
                                {"vch_type", head.type_name}});
      }
      return book;
    }

    const auto classes = LedgerClasses::load(db);
    const auto postings = store::postingsInRange(db, scope, range);
    const auto taxes = store::lineTaxesInRange(db, scope, range);
    // Vouchers without postings get this shared empty list, so daybookEntry always receives a
    // reference.
    static const std::vector<store::PostingRow> kNone;
    std::int64_t inward = 0;
    std::int64_t outward = 0;
    for (const auto& head : heads) {
      const auto found = postings.find(head.voucher_id);
      const auto entry = daybookEntry(head, found == postings.end() ? kNone : found->second, classes);
      inward += entry.flow.inward_paise;
      outward += entry.flow.outward_paise;
      book.entries.push_back(daybookEntryJson(entry));
      addTaxes(book.entries.back(), taxes, head);
    }

    // The running figure starts from the cash-and-bank balance before the
    // range: ledger openings (where the scope holds them) and what was
    // posted before `from`.
    std::int64_t opening = 0;
    const bool with_openings = scopeHoldsOpenings(scope);
    // Earlier postings are summed from an open start to the day before `from`. With no `from`,
    // nothing is earlier, and the opening is only the ledger openings.
    const auto before = range.from.empty() ? std::map<std::int64_t, std::int64_t>{}
                                           : store::postedByLedger(db, scope, {"", dayBefore(range.from)});
    for (const auto& ledger : classes.ledgers()) {
      if (!classes.cashOrBank(ledger.id)) continue;
      if (with_openings) opening += ledger.opening_paise;
      const auto found = before.find(ledger.id);
      if (found != before.end()) opening += found->second;
    }
    // Negative means credit: an opening of 10,000 paise, inward 5,000 and outward 20,000 gives
    // -5,000, shown as 50.00 Cr.
    const std::int64_t closing = opening + inward - outward;
    // Balances are written as magnitudes with Dr or Cr, and zero shows as Dr.
    book.totals = {{"opening_balance", rupees(std::llabs(opening))},
                   {"balance_type", opening < 0 ? "Cr" : "Dr"},
                   {"total_inward", rupees(inward)},
                   {"total_outward", rupees(outward)},
                   {"closing_balance", rupees(std::llabs(closing))},
                   {"closing_type", closing < 0 ? "Cr" : "Dr"}};
    return book;
  });
}

}  // namespace tavrello::app
