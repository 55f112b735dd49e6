#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// The masters of a company: ledger groups, ledgers, item groups, items and
// voucher types, as the master screens read and send them. Records keep the
// fields this program does not know and answer them back unchanged. Every
// change checks the session's edit rights first and runs in one write
// transaction. Refusals are UserError with a message for the screen.
class MastersService {
 public:
  explicit MastersService(store::CompanyDatabases& databases) : databases_(databases) {}

  nlohmann::json ledgerGroups(std::int64_t company_id) const;
  void createLedgerGroup(std::int64_t company_id, const Session& session, const nlohmann::json& body);

  // Each ledger with `opening_balance`/`balance_type` its live balance and
  // `base_balance`/`base_type` its own opening.
  nlohmann::json ledgers(std::int64_t company_id) const;
  std::int64_t createLedger(std::int64_t company_id, const Session& session, const nlohmann::json& body);
  void updateLedger(std::int64_t company_id, const Session& session, std::int64_t ledger_id,
                    const nlohmann::json& body);
  void deleteLedger(std::int64_t company_id, const Session& session, std::int64_t ledger_id);

  nlohmann::json itemGroups(std::int64_t company_id) const;
  void createItemGroup(std::int64_t company_id, const Session& session, const nlohmann::json& body);

  // Each item with `current_stock` (all hubs) from the stock day totals.
  nlohmann::json items(std::int64_t company_id) const;
  std::int64_t createItem(std::int64_t company_id, const Session& session, const nlohmann::json& body);
  void updateItem(std::int64_t company_id, const Session& session, std::int64_t item_id, const nlohmann::json& body);
  void deleteItem(std::int64_t company_id, const Session& session, std::int64_t item_id);

  nlohmann::json voucherTypes(std::int64_t company_id) const;
  std::int64_t createVoucherType(std::int64_t company_id, const Session& session, const nlohmann::json& body);
  void updateVoucherType(std::int64_t company_id, const Session& session, std::int64_t id,
                         const nlohmann::json& body);
  void deleteVoucherType(std::int64_t company_id, const Session& session, std::int64_t id);

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
