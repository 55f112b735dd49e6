/*
 * Does whole-file work on company databases: building a file by migrating and filling it in one
 * transaction, giving it the next free id by linking it into place, copying a file through
 * Database::copyInto, inspecting an outside file read-only, and upgrading or removing files. Files
 * built, copied or upgraded here are switched to a rollback journal, so each is one file that can
 * be linked or moved without companions. New ids start above every id found among the live company
 * files and the copies in the deleted folder.
 */
#include "store/company_file_ops.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/file_ops.hpp"
#include "store/company_database.hpp"
#include "store/company_files.hpp"
#include "store/company_schema.hpp"
#include "store/migrations.hpp"

namespace tavrello::store {
namespace {

// A file with its own rollback journal has no -wal companion to carry
// along; the pool switches it back to WAL on first open.
void makeSelfContained(Database& db) { db.exec("PRAGMA journal_mode = DELETE"); }

// Example: a copy named Company_7-x.db gives the prefix Company_7, which is checked as
// Company_7.db, so id 7 counts. A missing deleted folder sets ec and yields no entries, which
// leaves only the live files.
std::int64_t highestIdInUse(const std::filesystem::path& data_dir) {
  std::int64_t highest = 0;
  for (const auto& file : findCompanyFiles(data_dir)) highest = std::max(highest, file.company_id);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(deletedCompaniesFolder(data_dir), ec)) {
    // Copies are named Company_{id}-{stamp}.db.
    const std::string name = entry.path().filename().string();
    const auto dash = name.find('-');
    if (dash == std::string::npos) continue;
    if (const auto id = companyIdFromFileName(name.substr(0, dash) + ".db")) highest = std::max(highest, *id);
  }
  return highest;
}

}  // namespace

void buildCompanyFile(const std::filesystem::path& path, const std::function<void(Database&)>& fill) {
  std::error_code ec;
  // The check stops an existing company file from being migrated and filled over. With the
  // error_code form, a stat failure counts as absent.
  if (std::filesystem::exists(path, ec)) throw std::runtime_error("refusing to build over " + path.string());
  Database db = openCompanyConnection(path, OpenMode::ReadWriteCreate);
  migrate(db, companyMigrations());
  {
    Transaction tx(db);
    fill(db);
    tx.commit();
  }
  // The journal is switched only after the transaction commits, so the finished file has no -wal
  // file beside it.
  makeSelfContained(db);
}

std::int64_t publishCompanyFile(const std::filesystem::path& data_dir, const std::filesystem::path& finished) {
  platform::syncPath(finished);
  // Example: live files 3 and 5 and a deleted copy of 8 make the first try 9. Up to 1000 ids are
  // tried before giving up.
  std::int64_t id = highestIdInUse(data_dir) + 1;
  // Another creation may take an id between the look and the link; link()
  // then fails with "exists" and the next id is tried.
  for (int attempt = 0; attempt < 1000; ++attempt, ++id) {
    if (platform::linkIntoPlace(finished, companyFilePath(data_dir, id))) return id;
  }
  throw std::runtime_error("no free company id found");
}

void snapshotCompanyFile(const std::filesystem::path& source, const std::filesystem::path& destination) {
  Database from = Database::open(source, OpenMode::ReadOnly);
  Database to = Database::open(destination, OpenMode::ReadWriteCreate);
  from.copyInto(to);
  makeSelfContained(to);
}

ForeignDatabase inspectForeignDatabase(const std::filesystem::path& path) {
  Database db = Database::open(path, OpenMode::ReadOnly);
  db.distrustSchema();
  ForeignDatabase found;
  {
    auto check = db.prepare("PRAGMA integrity_check");
    // The file counts as intact only when the check returns exactly one row reading ok, since each
    // problem it finds comes back as its own row of text.
    found.intact = check.step() && check.columnText(0) == "ok" && !check.step();
  }
  if (!found.intact) return found;
  found.schema_version = schemaVersion(db);
  if (found.schema_version <= 0) return found;
  auto tables = db.prepare(
      "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN ('company_info', 'users')");
  tables.step();
  // The count is 2 only when both tables exist, and company_info is read only then.
  const bool has_tables = tables.columnInt64(0) == 2;
  if (has_tables) found.company_name = readCompanyInfo(db, kCompanyNameKey).value_or("");
  found.has_company = has_tables && !found.company_name.empty();
  return found;
}

void upgradeRestoredFile(const std::filesystem::path& path) {
  Database db = openCompanyConnection(path, OpenMode::ReadWrite);
  migrate(db, companyMigrations());
  makeSelfContained(db);
}

void removeCompanyFile(const std::filesystem::path& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::path file = path;
    file += suffix;
    platform::removeFileQuietly(file);
  }
}

std::filesystem::path deletedCompaniesFolder(const std::filesystem::path& data_dir) { return data_dir / "deleted"; }

}  // namespace tavrello::store
