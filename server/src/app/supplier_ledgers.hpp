#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/masters_store.hpp"
#include "store/sqlite.hpp"

namespace tavrello::app {

// Suppliers known by their GSTIN: a bill that arrives from outside (an
// e-invoice, a scanned bill) names its seller by GSTIN more reliably than
// by a name.

// The ledger whose GSTIN is `gstin` (compared upper-cased, blanks trimmed):
// one under Sundry Creditors first, then any other party ledger.
std::optional<store::LedgerRow> ledgerWithGstin(store::Database& db, const std::string& gstin);

struct SupplierLedger {
  std::int64_t ledger_id = 0;
  std::string name;
  bool created = false;
};

// The ledger of the supplier with `gstin`, created under Sundry Creditors
// (with its GSTIN, the PAN inside it and the state the GSTIN names) when the
// books have none. A new ledger takes `name` (the GSTIN when empty); when
// another ledger already has that name it is told apart by the GSTIN in
// brackets. Within the caller's write transaction, so the ledger goes in
// with the bill or not at all. UserError for a GSTIN that is not valid.
SupplierLedger findOrCreateSupplier(store::Database& db, const std::string& gstin, const std::string& name);

}  // namespace tavrello::app
