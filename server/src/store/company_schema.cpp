#include "store/company_schema.hpp"

namespace tavrello::store {

const std::vector<Migration>& companyMigrations() {
  static const std::vector<Migration> migrations = {
      {1,
       "company_info",
       {
           // Facts about the company that have one value each (name,
           // GSTIN, state, books beginning...). Kept as key/value text so the
           // profile can grow without a migration per field.
           "CREATE TABLE company_info ("
           "  key   TEXT PRIMARY KEY,"
           "  value TEXT NOT NULL"
           ") WITHOUT ROWID",
       }},
  };
  return migrations;
}

std::optional<std::string> readCompanyInfo(Database& db, std::string_view key) {
  auto& query = db.cached("SELECT value FROM company_info WHERE key = ?1");
  query.bindAll(key);
  std::optional<std::string> value;
  if (query.step()) value = query.columnText(0);
  query.reset();
  return value;
}

void writeCompanyInfo(Database& db, std::string_view key, std::string_view value) {
  db.cached(
        "INSERT INTO company_info (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value")
      .bindAll(key, value)
      .run();
}

}  // namespace tavrello::store
