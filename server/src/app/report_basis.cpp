/*
 * Gives reports their basis. LedgerClasses loads the ledgers once, and for each one the system
 * keys of its group and all ancestor groups, so that asking whether a ledger lies under a group is
 * a lookup instead of a walk. The free functions read a hub scope and report dates from request
 * text.
 */
#include "app/report_basis.hpp"

#include <algorithm>
#include <cctype>

#include "app/user_error.hpp"
#include "domain/calendar.hpp"
#include "domain/report_rules.hpp"
#include "store/hubs_store.hpp"

namespace tavrello::app {

LedgerClasses LedgerClasses::load(store::Database& db) {
  LedgerClasses classes;
  std::unordered_map<std::int64_t, store::GroupLink> groups;
  for (auto& link : store::listGroupLinks(db)) groups.emplace(link.group_id, std::move(link));

  std::unordered_map<std::int64_t, std::vector<std::string>> group_keys;
  // Walks from a group up through its parents, nearest first, collecting every non-empty system
  // key; a missing group ends the walk.
  const auto keysOf = [&](std::int64_t group_id) {
    std::vector<std::string> keys;
    std::optional<std::int64_t> current = group_id;
    // The depth bound guards against a loop in damaged data.
    for (int depth = 0; current && depth < 64; ++depth) {
      const auto found = groups.find(*current);
      if (found == groups.end()) break;
      if (!found->second.system_key.empty()) keys.push_back(found->second.system_key);
      current = found->second.parent_id;
    }
    return keys;
  };

  classes.ledgers_ = store::listLedgers(db);
  for (std::size_t i = 0; i < classes.ledgers_.size(); ++i) {
    const auto& ledger = classes.ledgers_[i];
    // by_id_ maps a ledger id to its index in ledgers_, which find() dereferences.
    classes.by_id_.emplace(ledger.id, i);
    if (!ledger.group_id) continue;
    // Keys are worked out once per group and copied to each ledger in it; a ledger without a group
    // gets no keys, so under() is false for it.
    auto [it, fresh] = group_keys.try_emplace(*ledger.group_id);
    if (fresh) it->second = keysOf(*ledger.group_id);
    classes.keys_.emplace(ledger.id, it->second);
  }
  return classes;
}

bool LedgerClasses::under(std::int64_t ledger_id, std::string_view group_key) const {
  const auto found = keys_.find(ledger_id);
  if (found == keys_.end()) return false;
  return std::find(found->second.begin(), found->second.end(), group_key) != found->second.end();
}

bool LedgerClasses::cashOrBank(std::int64_t ledger_id) const {
  return under(ledger_id, "cash_in_hand") || under(ledger_id, "bank_accounts") || under(ledger_id, "bank_od");
}

bool LedgerClasses::debtorOrCreditor(std::int64_t ledger_id) const {
  return under(ledger_id, "sundry_debtors") || under(ledger_id, "sundry_creditors");
}

const store::LedgerRow* LedgerClasses::find(std::int64_t ledger_id) const {
  const auto found = by_id_.find(ledger_id);
  return found == by_id_.end() ? nullptr : &ledgers_[found->second];
}

std::string LedgerClasses::name(std::int64_t ledger_id) const {
  const auto* ledger = find(ledger_id);
  return ledger ? ledger->name : "Unknown";
}

std::int64_t LedgerClasses::sumUnder(std::string_view group_key, const std::map<std::int64_t, std::int64_t>& amounts,
                                     bool with_openings) const {
  std::int64_t sum = 0;
  for (const auto& ledger : ledgers_) {
    if (!under(ledger.id, group_key)) continue;
    // Openings are added only when asked; then a ledger under the group with no entry in amounts
    // still adds its opening.
    if (with_openings) sum += ledger.opening_paise;
    const auto found = amounts.find(ledger.id);
    if (found != amounts.end()) sum += found->second;
  }
  return sum;
}

store::HubScope resolveHubScope(store::Database& db, const std::string& hub_text) {
  if (hub_text.empty() || hub_text == "ALL") return {};
  // At most 18 digits, so std::stoll cannot overflow; an unknown hub is NotFound rather than
  // Invalid.
  const bool digits = hub_text.size() <= 18 && std::all_of(hub_text.begin(), hub_text.end(), [](unsigned char c) {
                        return std::isdigit(c) != 0;
                      });
  if (!digits) refuseInput("hub_id must be a hub's number, or ALL for every hub.");
  const auto hub = store::findHub(db, std::stoll(hub_text));
  if (!hub) throw UserError(UserError::Kind::NotFound, "There is no hub with the id " + hub_text + ".");
  const auto default_hub = store::defaultHubId(db);
  // The second value is whether the chosen hub is the company's default hub.
  return {hub->id, default_hub == hub->id};
}

bool scopeHoldsOpenings(const store::HubScope& scope) { return scope.everyHub() || scope.with_unstamped; }

std::string reportDate(const std::string& text, std::string_view field) {
  if (text.empty()) return "";
  const auto date = domain::parseIsoDate(text);
  if (!date) refuseInput(std::string(field) + " must be a date like 2025-04-01.");
  // The date is written back in ISO form after parsing, so later comparisons see one form.
  return domain::formatIsoDate(*date);
}

std::string dayBefore(const std::string& date) {
  const auto parsed = domain::parseIsoDate(date);
  // Text that is not a date comes back unchanged; otherwise the day number steps back one, so
  // 2025-03-01 gives 2025-02-28.
  if (!parsed) return date;
  return domain::formatIsoDate(domain::dateOfDayNumber(domain::dayNumber(*parsed) - 1));
}

}  // namespace tavrello::app
