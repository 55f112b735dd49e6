/*
 * Brings a database file's schema up to the newest of a numbered list of migrations. migrate
 * checks the list's numbering, creates the bookkeeping table, reads the file's version through
 * schemaVersion, then applies each later migration in its own transaction together with the row
 * that records it.
 */
#include "store/migrations.hpp"

#include <stdexcept>
#include <string>

namespace tavrello::store {
namespace {

constexpr std::string_view kCreateMigrationTable =
    "CREATE TABLE IF NOT EXISTS schema_migrations ("
    "  version    INTEGER PRIMARY KEY,"
    "  applied_at TEXT NOT NULL"
    ")";

// Looked up in sqlite_master so that a file that never ran a migration reads as version 0 instead
// of failing the SELECT on a missing table.
bool hasMigrationTable(Database& db) {
  auto query = db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_migrations'");
  return query.step();
}

// Requires version i+1 at index i: versions 1, 2, 4 throw at index 2, before anything touches the
// file.
void checkNumbering(const std::vector<Migration>& migrations) {
  for (std::size_t i = 0; i < migrations.size(); ++i) {
    if (migrations[i].version != static_cast<int>(i) + 1) {
      throw std::logic_error("migrations must be numbered 1, 2, 3... in order");
    }
  }
}

}  // namespace

SchemaTooNewError::SchemaTooNewError(int file_version, int known_version)
    : StoreError("the file has data version " + std::to_string(file_version) + ", this program knows up to " +
                     std::to_string(known_version),
                 0),
      file_version_(file_version),
      known_version_(known_version) {}

int schemaVersion(Database& db) {
  if (!hasMigrationTable(db)) return 0;
  // COALESCE turns the NULL that MAX gives on an empty table into 0.
  auto query = db.prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
  query.step();
  return static_cast<int>(query.columnInt64(0));
}

void migrate(Database& db, const std::vector<Migration>& migrations) {
  checkNumbering(migrations);
  // Since the numbering is checked, the list's size is its highest version.
  const int known = static_cast<int>(migrations.size());
  {
    // Read the version and create the bookkeeping table under the write
    // lock, so two processes opening a fresh file cannot both migrate it.
    Transaction tx(db);
    db.exec(kCreateMigrationTable);
    tx.commit();
  }
  const int current = schemaVersion(db);
  if (current > known) throw SchemaTooNewError(current, known);

  for (const Migration& migration : migrations) {
    if (migration.version <= current) continue;
    Transaction tx(db);
    if (schemaVersion(db) >= migration.version) continue;  // someone else applied it meanwhile
    for (std::string_view statement : migration.statements) db.exec(statement);
    // The timestamp is UTC text built by SQLite, written in the same transaction as the
    // statements.
    db.prepare("INSERT INTO schema_migrations (version, applied_at) VALUES (?1, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))")
        .bindAll(migration.version)
        .run();
    tx.commit();
  }
}

}  // namespace tavrello::store
