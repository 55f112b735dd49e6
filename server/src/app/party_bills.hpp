#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "domain/bill_wise.hpp"
#include "domain/outstanding.hpp"
#include "store/masters_store.hpp"
#include "store/reports_store.hpp"

namespace tavrello::app {

// The bill-wise references of normal vouchers dated up to `as_on` (empty:
// no end) in the scope, by party ledger, in date order (entry order within
// a day): what a party's open bills are read from.
std::unordered_map<std::int64_t, std::vector<domain::BillEntry>> referencesByParty(store::Database& db,
                                                                                  const store::HubScope& scope,
                                                                                  const std::string& as_on);

// A party's bills from its references: the opening bills of its ledger
// master (when `with_openings`) and `references`, with whatever of
// `balance_paise` they leave unexplained as one amount on account. Empty
// when the party has no references at all (its bills cannot be read, only
// guessed).
std::vector<domain::OutstandingBill> billsFromPartyReferences(const store::LedgerRow& ledger,
                                                              const std::vector<domain::BillEntry>& references,
                                                              std::int64_t balance_paise, bool with_openings);

}  // namespace tavrello::app
