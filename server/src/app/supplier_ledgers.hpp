#pragma once

#include <cstdint>
#include <string>

#include "app/masters_service.hpp"
#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// The supplier's ledger for a bill that arrives from outside (an e-invoice,
// a scanned bill): the party ledger that carries the supplier's GSTIN, or
// a new one under Sundry Creditors when the books have none.
class SupplierLedgers {
 public:
  SupplierLedgers(store::CompanyDatabases& databases, MastersService& masters)
      : databases_(databases), masters_(masters) {}

  // What the bill says of its supplier. `gstin` is required and must be a
  // valid GSTIN; the rest fill a new ledger.
  struct Supplier {
    std::string gstin;
    std::string name;  // the legal or trade name
    std::string address;
    std::string city;
    std::string pincode;
  };

  struct Found {
    std::int64_t ledger_id = 0;
    std::string ledger_name;
    bool created = false;
  };

  // A ledger under Sundry Creditors with that GSTIN (any case) is taken
  // first, then any other party ledger with it. A new ledger is named after
  // the supplier, with the GSTIN added in brackets when a ledger of that
  // name exists already; it is created through the ledger master, with its
  // checks and the user's right to add. UserError for a bad GSTIN or when
  // the user may not add.
  Found findOrCreate(std::int64_t company_id, const Session& session, const Supplier& supplier);

  // The same lookup without creating anything.
  std::optional<Found> find(std::int64_t company_id, const std::string& gstin) const;

 private:
  store::CompanyDatabases& databases_;
  MastersService& masters_;
};

}  // namespace tavrello::app
