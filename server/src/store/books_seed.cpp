/*
 * Seeds a new company file with the default groups, ledgers, voucher types and default hub from
 * the domain default lists, each row marked built-in. Group ids are collected as groups are
 * inserted, so ledgers and child groups can refer to them by key.
 */
#include "store/books_seed.hpp"

#include <map>
#include <string>

#include "domain/default_books.hpp"

namespace tavrello::store {

void seedDefaultBooks(Database& db) {
  std::map<std::string, std::int64_t, std::less<>> group_ids;
  auto& add_group = db.cached(
      "INSERT INTO account_groups (name, parent_id, nature, affects_gross_profit, is_builtin, system_key) "
      "VALUES (?1, ?2, ?3, ?4, 1, ?5)");
  for (const auto& group : domain::defaultGroups()) {
    std::optional<std::int64_t> parent;
    // Groups are inserted in list order, so a parent must be listed before its children. An
    // unknown parent_key makes at() throw std::out_of_range, and an empty key gives a NULL parent.
    if (!group.parent_key.empty()) parent = group_ids.at(std::string(group.parent_key));
    // The cached statement is reused for each row, so it is reset before it is bound again.
    add_group.reset();
    add_group.bindAll(group.name, parent, domain::natureName(group.nature), group.affects_gross_profit ? 1 : 0,
                      group.key);
    add_group.run();
    group_ids.emplace(std::string(group.key), db.lastInsertRowId());
  }

  auto& add_ledger = db.cached(
      "INSERT INTO ledgers (name, group_id, is_builtin, system_key) VALUES (?1, ?2, 1, ?3)");
  for (const auto& ledger : domain::defaultLedgers()) {
    std::optional<std::int64_t> group;
    // Ledgers resolve their group through the same map, so each non-empty group_key must name a
    // default group.
    if (!ledger.group_key.empty()) group = group_ids.at(std::string(ledger.group_key));
    add_ledger.reset();
    add_ledger.bindAll(ledger.name, group, ledger.key);
    add_ledger.run();
  }

  auto& add_type = db.cached("INSERT INTO voucher_types (name, parent_type, is_builtin) VALUES (?1, ?2, 1)");
  for (const auto& type : domain::builtInVoucherTypes()) {
    add_type.reset();
    add_type.bindAll(type.name, type.parent_type);
    add_type.run();
  }

  // This inserts exactly one hub, flagged as the default.
  db.prepare("INSERT INTO hubs (name, hub_type, is_default) VALUES (?1, ?2, 1)")
      .bindAll(domain::kDefaultHubName, domain::kDefaultHubType)
      .run();
}

}  // namespace tavrello::store
