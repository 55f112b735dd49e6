#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/masters_store.hpp"
#include "store/sqlite.hpp"

namespace tavrello::app {

// Suppliers known by their GSTIN: a bill read from paper names its seller
// by GSTIN more reliably than by a name the reader had to guess.

// The ledger whose GSTIN is `gstin` (compared upper-cased).
std::optional<store::LedgerRow> ledgerWithGstin(store::Database& db, const std::string& gstin);

struct SupplierLedger {
  std::int64_t ledger_id = 0;
  std::string name;
  bool created = false;
};

// The ledger of the supplier with `gstin`, created under Sundry Creditors
// (with its GSTIN and the state the GSTIN names) when the books have none.
// A new ledger takes `name`; when another party already has that name it
// is told apart by the GSTIN. Within the caller's write transaction.
SupplierLedger findOrCreateSupplier(store::Database& db, const std::string& gstin, const std::string& name);

}  // namespace tavrello::app
