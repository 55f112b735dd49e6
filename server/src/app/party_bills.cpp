/*
 * Groups bill-wise reference rows by party ledger, then turns one party's references, together
 * with its ledger's opening bills, into its outstanding bills. A report calls referencesByParty
 * once, then billsFromPartyReferences for each party with that party's list.
 */
#include "app/party_bills.hpp"

#include <algorithm>

#include "app/bill_wise.hpp"
#include "store/outstanding_store.hpp"

namespace tavrello::app {

std::unordered_map<std::int64_t, std::vector<domain::BillEntry>> referencesByParty(store::Database& db,
                                                                                  const store::HubScope& scope,
                                                                                  const std::string& as_on) {
  std::unordered_map<std::int64_t, std::vector<domain::BillEntry>> entries;
  // Rows are moved into the per-ledger lists in the order billEntriesAsOn returns them, which the
  // stable sort below keeps within a day.
  for (auto& row : store::billEntriesAsOn(db, scope, as_on)) entries[row.ledger_id].push_back(std::move(row.entry));
  // Date order, entry order within a day: the order the pending bills are read in.
  for (auto& [ledger_id, list] : entries) {
    std::stable_sort(list.begin(), list.end(),
                     [](const domain::BillEntry& a, const domain::BillEntry& b) { return a.date < b.date; });
  }
  return entries;
}

std::vector<domain::OutstandingBill> billsFromPartyReferences(const store::LedgerRow& ledger,
                                                              const std::vector<domain::BillEntry>& references,
                                                              std::int64_t balance_paise, bool with_openings) {
  // Opening bills go ahead of the references in the list handed to pendingBills.
  std::vector<domain::BillEntry> all = with_openings ? openingBillsOf(ledger) : std::vector<domain::BillEntry>{};
  all.insert(all.end(), references.begin(), references.end());
  // With neither openings nor references the result is empty, which callers read as bills that
  // cannot be read.
  if (all.empty()) return {};
  return domain::billsFromReferences(domain::pendingBills(all), balance_paise);
}

}  // namespace tavrello::app
