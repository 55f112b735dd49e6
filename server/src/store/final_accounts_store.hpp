#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "domain/final_accounts.hpp"
#include "domain/stock_valuation.hpp"
#include "store/sqlite.hpp"
#include "store/stock_store.hpp"  // stockHistories

namespace tavrello::store {

// The sums the final accounts are built from. Ledger balances come from the
// day totals (see books_store.hpp); stock from the item day totals and the
// items' opening rows (stock_store.hpp).

// The chart of groups with what the final accounts classify them by.
std::vector<domain::ChartGroup> chartGroups(Database& db);

// The value of the items' opening stock as entered (voucher-less movements).
std::int64_t openingStockPaise(Database& db);

// What the counter side of each ledger did in the vouchers dated in
// [from, to] that post to one of `cash_ledgers`: money brought in (its
// credit postings) and sent out (its debit postings). Postings to the cash
// and bank ledgers themselves are left out, so a contra nets to nothing.
struct CounterLedgerFlow {
  std::int64_t ledger_id = 0;
  std::int64_t inflow_paise = 0;
  std::int64_t outflow_paise = 0;
};
std::vector<CounterLedgerFlow> cashCounterFlows(Database& db, const std::vector<std::int64_t>& cash_ledgers,
                                                const std::string& from, const std::string& to);

}  // namespace tavrello::store
