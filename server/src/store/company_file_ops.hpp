#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "store/sqlite.hpp"

namespace tavrello::store {

// Whole-file operations on company files: building one, publishing it
// under a new id, copying one, checking one that came from outside.

// Creates a company file at `path` (which must not exist), migrates it and
// runs fill(db) in one transaction. The result is one self-contained file
// (rollback journal, no -wal beside it), ready to be linked into place.
void buildCompanyFile(const std::filesystem::path& path, const std::function<void(Database&)>& fill);

// Gives a finished company file (built in a work folder of the data folder)
// the next free id: Company_{id}.db appears at once and complete, and an
// existing company is never replaced. Ids of deleted companies (their copies
// in <data>/deleted/) are not given again, so old sessions cannot reach a
// new company. Returns the id. Throws std::runtime_error.
std::int64_t publishCompanyFile(const std::filesystem::path& data_dir, const std::filesystem::path& finished);

// A consistent copy of a company file (open or not) as one self-contained
// file at `destination`, which must not exist.
void snapshotCompanyFile(const std::filesystem::path& source, const std::filesystem::path& destination);

// What a database from outside turned out to be.
struct ForeignDatabase {
  bool intact = false;       // PRAGMA integrity_check said "ok"
  int schema_version = 0;    // 0: not one of our company files
  bool has_company = false;  // a company name and a users table are present
  std::string company_name;
};

// Opens the file read-only, distrusting its schema, and looks. Throws
// StoreError when it is not an SQLite database at all.
ForeignDatabase inspectForeignDatabase(const std::filesystem::path& path);

// Brings a checked file up to this program's schema and makes it
// self-contained, ready for publishCompanyFile.
void upgradeRestoredFile(const std::filesystem::path& path);

// Removes a company file with its -wal, -shm and -journal companions.
void removeCompanyFile(const std::filesystem::path& path);

// The folder where copies of deleted companies are kept.
std::filesystem::path deletedCompaniesFolder(const std::filesystem::path& data_dir);

}  // namespace tavrello::store
