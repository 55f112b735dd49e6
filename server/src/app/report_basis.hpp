#pragma once

// What the report services share: the chart of accounts as reports classify
// it, the hub a report is asked for, and report dates.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/masters_store.hpp"
#include "store/reports_store.hpp"

namespace tavrello::app {

// Every ledger with the built-in groups it falls under (its own group and
// that group's ancestors, by `system_key`), so "is this a bank ledger?" holds
// for a bank ledger in a group the user made under Bank Accounts too.
class LedgerClasses {
 public:
  static LedgerClasses load(store::Database& db);

  bool under(std::int64_t ledger_id, std::string_view group_key) const;
  // Cash-in-Hand, Bank Accounts or Bank OD A/c: what the day book's
  // inward and outward follow.
  bool cashOrBank(std::int64_t ledger_id) const;
  bool debtorOrCreditor(std::int64_t ledger_id) const;
  const store::LedgerRow* find(std::int64_t ledger_id) const;
  // The ledger's name, "Unknown" when there is no such ledger.
  std::string name(std::int64_t ledger_id) const;
  const std::vector<store::LedgerRow>& ledgers() const { return ledgers_; }

  // The net (debit positive) of `amounts` over the ledgers under
  // `group_key`, plus their openings when `with_openings`.
  std::int64_t sumUnder(std::string_view group_key, const std::map<std::int64_t, std::int64_t>& amounts,
                        bool with_openings) const;

 private:
  std::vector<store::LedgerRow> ledgers_;
  std::unordered_map<std::int64_t, std::size_t> by_id_;
  std::unordered_map<std::int64_t, std::vector<std::string>> keys_;  // ledger -> group keys it falls under
};

// The hub_id of a report call: empty or "ALL" for every hub, else a hub's
// number. The default hub's scope also holds the vouchers stamped with no
// hub, and ledger openings count only where the default hub is included.
// UserError Invalid for anything else or an unknown hub.
store::HubScope resolveHubScope(store::Database& db, const std::string& hub_text);
bool scopeHoldsOpenings(const store::HubScope& scope);

// A date of a report call as YYYY-MM-DD; empty stays empty (an open end).
// UserError Invalid naming `field` otherwise.
std::string reportDate(const std::string& text, std::string_view field);
// The day before a YYYY-MM-DD date.
std::string dayBefore(const std::string& date);

}  // namespace tavrello::app
