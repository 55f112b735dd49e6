#pragma once

#include <string_view>
#include <vector>

#include "store/sqlite.hpp"

namespace tavrello::store {

// One numbered schema change. Its statements run together in one
// transaction with the row that records it, so a file is always exactly at
// some version: a failing step leaves the file at the version before.
struct Migration {
  int version;
  std::string_view name;
  std::vector<std::string_view> statements;
};

// The file was written by a newer program; opening it with this one could
// misread or damage data it does not know about.
class SchemaTooNewError : public StoreError {
 public:
  SchemaTooNewError(int file_version, int known_version);
  int fileVersion() const { return file_version_; }
  int knownVersion() const { return known_version_; }

 private:
  int file_version_;
  int known_version_;
};

// Highest applied version; 0 for a file without schema_migrations.
int schemaVersion(Database& db);

// Applies, in order, every migration above the file's version. The list
// must be numbered 1, 2, 3... without gaps. Throws SchemaTooNewError when the
// file is ahead of the list.
void migrate(Database& db, const std::vector<Migration>& migrations);

}  // namespace tavrello::store
