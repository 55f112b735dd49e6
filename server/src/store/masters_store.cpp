/*
 * Reads and writes the masters (ledger groups, ledgers, item groups, items and voucher types) plus
 * the default hub. Each kind pairs a select prefix with a reader that maps column positions to a
 * row struct. readAll appends a WHERE or ORDER BY tail, binds the arguments and collects every row
 * through the reader; readOne keeps the first of those rows. Statements come from the connection's
 * cache, keyed by the full SQL text, and are reset after use so the next call can reuse them.
 */
#include "store/masters_store.hpp"

namespace tavrello::store {
namespace {

// Column 5 exists only in the account-group select, so with_nature must be false for item groups.
// A top-level group, whose parent join finds nothing, gets an empty parent name.
GroupRow readGroup(const Statement& row, bool with_nature) {
  GroupRow group;
  group.id = row.columnInt64(0);
  group.name = row.columnText(1);
  group.parent_name = row.columnIsNull(2) ? "" : row.columnText(2);
  group.is_builtin = row.columnInt64(3) != 0;
  group.extra_json = row.columnText(4);
  if (with_nature) group.nature = row.columnText(5);
  return group;
}

constexpr std::string_view kLedgerGroupSelect =
    "SELECT g.group_id, g.name, p.name, g.is_builtin, g.extra, g.nature FROM account_groups g "
    "LEFT JOIN account_groups p ON p.group_id = g.parent_id ";
// Uses the same column order as the ledger-group select, without nature.
constexpr std::string_view kItemGroupSelect =
    "SELECT g.group_id, g.name, p.name, g.is_builtin, g.extra FROM item_groups g "
    "LEFT JOIN item_groups p ON p.group_id = g.parent_id ";

// The LEFT JOIN keeps ledgers whose group row is missing; such a ledger reads with an empty group
// name.
constexpr std::string_view kLedgerSelect =
    "SELECT l.ledger_id, l.name, l.group_id, g.name, l.opening_balance_paise, l.is_builtin, l.extra FROM ledgers l "
    "LEFT JOIN account_groups g ON g.group_id = l.group_id ";

LedgerRow readLedger(const Statement& row) {
  LedgerRow ledger;
  ledger.id = row.columnInt64(0);
  ledger.name = row.columnText(1);
  // group_id stays unset when the ledger's column is NULL.
  if (!row.columnIsNull(2)) ledger.group_id = row.columnInt64(2);
  ledger.group_name = row.columnIsNull(3) ? "" : row.columnText(3);
  ledger.opening_paise = row.columnInt64(4);
  ledger.is_builtin = row.columnInt64(5) != 0;
  ledger.extra_json = row.columnText(6);
  return ledger;
}

// This is an inner join, so an item whose group row is missing is left out of both lists and
// lookups.
constexpr std::string_view kItemSelect =
    "SELECT i.item_id, i.name, i.group_id, g.name, i.extra FROM items i "
    "JOIN item_groups g ON g.group_id = i.group_id ";

ItemRow readItem(const Statement& row) {
  return {row.columnInt64(0), row.columnText(1), row.columnInt64(2), row.columnText(3), row.columnText(4)};
}

constexpr std::string_view kVoucherTypeSelect =
    "SELECT voucher_type_id, name, parent_type, is_builtin, extra FROM voucher_types ";

VoucherTypeRow readVoucherType(const Statement& row) {
  return {row.columnInt64(0), row.columnText(1), row.columnText(2), row.columnInt64(3) != 0, row.columnText(4)};
}

// Args bind the tail's ?1, ?2 and so on, in the order given; the list calls pass none.
template <class Row, class Reader, class... Args>
std::vector<Row> readAll(Database& db, std::string_view select, std::string_view tail, Reader reader,
                         const Args&... args) {
  std::vector<Row> rows;
  auto& query = db.cached(std::string(select) + std::string(tail));
  query.bindAll(args...);
  while (query.step()) rows.push_back(reader(query));
  query.reset();
  return rows;
}

template <class Row, class Reader, class... Args>
std::optional<Row> readOne(Database& db, std::string_view select, std::string_view tail, Reader reader,
                           const Args&... args) {
  // Reads every matching row and keeps the first; no match gives nullopt.
  auto rows = readAll<Row>(db, select, tail, reader, args...);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

// Runs a one-parameter lookup that binds the name as ?1 and reads only the first row's id.
std::optional<std::int64_t> idOf(Database& db, const std::string& sql, const std::string& name) {
  auto& query = db.cached(sql);
  query.bindAll(name);
  std::optional<std::int64_t> id;
  if (query.step()) id = query.columnInt64(0);
  query.reset();
  return id;
}

}  // namespace

std::vector<GroupRow> listLedgerGroups(Database& db) {
  return readAll<GroupRow>(db, kLedgerGroupSelect, "ORDER BY g.group_id",
                           [](const Statement& row) { return readGroup(row, true); });
}

std::optional<GroupRow> findLedgerGroupByName(Database& db, const std::string& name) {
  return readOne<GroupRow>(db, kLedgerGroupSelect, "WHERE g.name = ?1",
                           [](const Statement& row) { return readGroup(row, true); }, name);
}

std::int64_t insertLedgerGroup(Database& db, const GroupRow& group, std::optional<std::int64_t> parent_id) {
  // is_builtin is not written, so new groups take the column's default.
  db.cached("INSERT INTO account_groups (name, parent_id, nature, extra) VALUES (?1, ?2, ?3, ?4)")
      .bindAll(group.name, parent_id, group.nature, group.extra_json)
      .run();
  return db.lastInsertRowId();
}

std::vector<LedgerRow> listLedgers(Database& db) {
  return readAll<LedgerRow>(db, kLedgerSelect, "ORDER BY l.ledger_id", readLedger);
}

std::optional<LedgerRow> findLedger(Database& db, std::int64_t ledger_id) {
  return readOne<LedgerRow>(db, kLedgerSelect, "WHERE l.ledger_id = ?1", readLedger, ledger_id);
}

std::optional<std::int64_t> ledgerIdByName(Database& db, const std::string& name) {
  return idOf(db, "SELECT ledger_id FROM ledgers WHERE name = ?1", name);
}

std::int64_t insertLedger(Database& db, const LedgerRow& ledger) {
  db.cached("INSERT INTO ledgers (name, group_id, opening_balance_paise, extra) VALUES (?1, ?2, ?3, ?4)")
      .bindAll(ledger.name, ledger.group_id, ledger.opening_paise, ledger.extra_json)
      .run();
  return db.lastInsertRowId();
}

void updateLedger(Database& db, const LedgerRow& ledger) {
  db.cached("UPDATE ledgers SET name = ?2, group_id = ?3, opening_balance_paise = ?4, extra = ?5 WHERE ledger_id = ?1")
      .bindAll(ledger.id, ledger.name, ledger.group_id, ledger.opening_paise, ledger.extra_json)
      .run();
}

void deleteLedger(Database& db, std::int64_t ledger_id) {
  // The ledger's day totals go first, so no totals remain for an id that no longer exists. Its
  // postings are not touched here.
  db.cached("DELETE FROM ledger_day_totals WHERE ledger_id = ?1").bindAll(ledger_id).run();
  db.cached("DELETE FROM ledgers WHERE ledger_id = ?1").bindAll(ledger_id).run();
}

std::int64_t totalOpeningPaise(Database& db) {
  // COALESCE makes an empty ledgers table give 0 instead of NULL.
  auto& query = db.cached("SELECT COALESCE(SUM(opening_balance_paise), 0) FROM ledgers");
  query.step();
  const auto total = query.columnInt64(0);
  query.reset();
  return total;
}

std::vector<GroupRow> listItemGroups(Database& db) {
  return readAll<GroupRow>(db, kItemGroupSelect, "ORDER BY g.group_id",
                           [](const Statement& row) { return readGroup(row, false); });
}

std::optional<GroupRow> findItemGroupByName(Database& db, const std::string& name) {
  return readOne<GroupRow>(db, kItemGroupSelect, "WHERE g.name = ?1",
                           [](const Statement& row) { return readGroup(row, false); }, name);
}

std::int64_t insertItemGroup(Database& db, const GroupRow& group, std::optional<std::int64_t> parent_id) {
  db.cached("INSERT INTO item_groups (name, parent_id, extra) VALUES (?1, ?2, ?3)")
      .bindAll(group.name, parent_id, group.extra_json)
      .run();
  return db.lastInsertRowId();
}

std::vector<ItemRow> listItems(Database& db) { return readAll<ItemRow>(db, kItemSelect, "ORDER BY i.item_id", readItem); }

std::optional<ItemRow> findItem(Database& db, std::int64_t item_id) {
  return readOne<ItemRow>(db, kItemSelect, "WHERE i.item_id = ?1", readItem, item_id);
}

std::optional<std::int64_t> itemIdByName(Database& db, const std::string& name) {
  return idOf(db, "SELECT item_id FROM items WHERE name = ?1", name);
}

std::int64_t insertItem(Database& db, const ItemRow& item) {
  db.cached("INSERT INTO items (name, group_id, extra) VALUES (?1, ?2, ?3)")
      .bindAll(item.name, item.group_id, item.extra_json)
      .run();
  return db.lastInsertRowId();
}

void updateItem(Database& db, const ItemRow& item) {
  db.cached("UPDATE items SET name = ?2, group_id = ?3, extra = ?4 WHERE item_id = ?1")
      .bindAll(item.id, item.name, item.group_id, item.extra_json)
      .run();
}

void deleteItem(Database& db, std::int64_t item_id) {
  // Only voucher-less movements, the item's opening stock, are removed with the item; voucher
  // movements stay. The item's day totals for every hub go next, and the item row last.
  db.cached("DELETE FROM stock_movements WHERE item_id = ?1 AND voucher_id IS NULL").bindAll(item_id).run();
  db.cached("DELETE FROM item_day_totals WHERE item_id = ?1").bindAll(item_id).run();
  db.cached("DELETE FROM items WHERE item_id = ?1").bindAll(item_id).run();
}

std::vector<VoucherTypeRow> listVoucherTypes(Database& db) {
  return readAll<VoucherTypeRow>(db, kVoucherTypeSelect, "ORDER BY voucher_type_id", readVoucherType);
}

std::optional<VoucherTypeRow> findVoucherType(Database& db, std::int64_t id) {
  return readOne<VoucherTypeRow>(db, kVoucherTypeSelect, "WHERE voucher_type_id = ?1", readVoucherType, id);
}

std::optional<VoucherTypeRow> findVoucherTypeByName(Database& db, const std::string& name) {
  return readOne<VoucherTypeRow>(db, kVoucherTypeSelect, "WHERE name = ?1", readVoucherType, name);
}

std::int64_t insertVoucherType(Database& db, const VoucherTypeRow& type) {
  // As with groups, is_builtin is left to the table default.
  db.cached("INSERT INTO voucher_types (name, parent_type, extra) VALUES (?1, ?2, ?3)")
      .bindAll(type.name, type.parent_type, type.extra_json)
      .run();
  return db.lastInsertRowId();
}

void updateVoucherType(Database& db, const VoucherTypeRow& type) {
  // parent_type can change here, and gstDocumentsInRange selects documents by it.
  db.cached("UPDATE voucher_types SET name = ?2, parent_type = ?3, extra = ?4 WHERE voucher_type_id = ?1")
      .bindAll(type.id, type.name, type.parent_type, type.extra_json)
      .run();
}

void deleteVoucherType(Database& db, std::int64_t id) {
  // Only the type row is deleted; vouchers that refer to it are not touched here.
  db.cached("DELETE FROM voucher_types WHERE voucher_type_id = ?1").bindAll(id).run();
}

std::optional<std::int64_t> defaultHubId(Database& db) {
  // Uses the same order as listHubs: the flagged default hub if there is one, otherwise the lowest
  // hub_id. No hubs gives nullopt.
  auto& query = db.cached("SELECT hub_id FROM hubs ORDER BY is_default DESC, hub_id LIMIT 1");
  std::optional<std::int64_t> id;
  if (query.step()) id = query.columnInt64(0);
  query.reset();
  return id;
}

}  // namespace tavrello::store
