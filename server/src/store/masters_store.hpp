#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/sqlite.hpp"

namespace tavrello::store {

// SQL of the masters: ledger groups, ledgers, item groups, items, voucher
// types. Names are unique per table without regard to (ASCII) case (the
// columns' NOCASE collation); `extra` is the JSON text of the fields this
// program keeps without reading.

struct GroupRow {
  std::int64_t id = 0;
  std::string name;
  std::string parent_name;  // empty for a primary group
  std::string nature;       // ledger groups only
  bool is_builtin = false;
  std::string extra_json = "{}";
};

struct LedgerRow {
  std::int64_t id = 0;
  std::string name;
  std::optional<std::int64_t> group_id;
  std::string group_name;
  std::int64_t opening_paise = 0;  // debit positive
  bool is_builtin = false;
  std::string extra_json = "{}";
};

struct ItemRow {
  std::int64_t id = 0;
  std::string name;
  std::int64_t group_id = 0;
  std::string group_name;
  std::string extra_json = "{}";
};

struct VoucherTypeRow {
  std::int64_t id = 0;
  std::string name;
  std::string parent_type;
  bool is_builtin = false;
  std::string extra_json = "{}";
};

// Ledger groups.
std::vector<GroupRow> listLedgerGroups(Database& db);
std::optional<GroupRow> findLedgerGroupByName(Database& db, const std::string& name);
std::int64_t insertLedgerGroup(Database& db, const GroupRow& group, std::optional<std::int64_t> parent_id);

// Ledgers.
std::vector<LedgerRow> listLedgers(Database& db);
std::optional<LedgerRow> findLedger(Database& db, std::int64_t ledger_id);
std::optional<std::int64_t> ledgerIdByName(Database& db, const std::string& name);
std::int64_t insertLedger(Database& db, const LedgerRow& ledger);
void updateLedger(Database& db, const LedgerRow& ledger);
void deleteLedger(Database& db, std::int64_t ledger_id);
// Sum of every ledger's opening (paise, debit positive).
std::int64_t totalOpeningPaise(Database& db);

// Item groups.
std::vector<GroupRow> listItemGroups(Database& db);
std::optional<GroupRow> findItemGroupByName(Database& db, const std::string& name);
std::int64_t insertItemGroup(Database& db, const GroupRow& group, std::optional<std::int64_t> parent_id);

// Items.
std::vector<ItemRow> listItems(Database& db);
std::optional<ItemRow> findItem(Database& db, std::int64_t item_id);
std::optional<std::int64_t> itemIdByName(Database& db, const std::string& name);
std::int64_t insertItem(Database& db, const ItemRow& item);
void updateItem(Database& db, const ItemRow& item);
// Removes the item with its opening stock rows and their day totals.
void deleteItem(Database& db, std::int64_t item_id);

// Voucher types.
std::vector<VoucherTypeRow> listVoucherTypes(Database& db);
std::optional<VoucherTypeRow> findVoucherType(Database& db, std::int64_t id);
std::optional<VoucherTypeRow> findVoucherTypeByName(Database& db, const std::string& name);
std::int64_t insertVoucherType(Database& db, const VoucherTypeRow& type);
void updateVoucherType(Database& db, const VoucherTypeRow& type);
void deleteVoucherType(Database& db, std::int64_t id);

// The default hub (where stock lands when a voucher names none).
std::optional<std::int64_t> defaultHubId(Database& db);

}  // namespace tavrello::store
