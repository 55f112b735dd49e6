#pragma once

#include "store/sqlite.hpp"

namespace tavrello::store {

// Writes what every new company starts with (the default chart of groups,
// ledgers, voucher types and the main hub, all marked built-in) into an
// empty, migrated company file. Runs inside the caller's transaction.
void seedDefaultBooks(Database& db);

}  // namespace tavrello::store
