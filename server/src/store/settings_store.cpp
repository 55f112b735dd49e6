/*
 * Reads and writes the one settings row, keyed singleton = 1, through cached statements; the write
 * is an upsert, so the first save inserts the row and every later save replaces its record.
 */
#include "store/settings_store.hpp"

namespace tavrello::store {

std::optional<std::string> readSettingsRecord(Database& db) {
  auto& query = db.cached("SELECT record FROM settings_record WHERE singleton = 1");
  std::optional<std::string> record;
  if (query.step()) record = query.columnText(0);
  query.reset();
  return record;
}

void writeSettingsRecord(Database& db, std::string_view record_json) {
  db.cached(
        "INSERT INTO settings_record (singleton, record) VALUES (1, ?1) "
        "ON CONFLICT (singleton) DO UPDATE SET record = excluded.record")
      .bindAll(record_json)
      .run();
}

}  // namespace tavrello::store
