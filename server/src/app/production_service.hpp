#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

#include "app/invoice_service.hpp"
#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Production runs (manufacturing journal vouchers): the finished good's
// current recipe times the quantity produced goes out of the hub, the
// finished good comes in. Like the stock journal it posts nothing to the
// ledgers; the goods move at cost: each component at its weighted average
// cost at the voucher's date (StockCostAt), and the finished good at what
// was consumed plus the overheads stated for the run. The figures the
// screen sends are not trusted: the server costs the run itself.
class ProductionService {
 public:
  explicit ProductionService(store::CompanyDatabases& databases) : databases_(databases) {}

  // POST /api/vouchers/manufacturing: hub_id, vch_date, finished_item_id,
  // produced_qty, optional overheads (rupees), consumed_items (the recipe
  // lines the screen costed: raw_item_id, quantity per unit), optional
  // vch_type, vch_no, narration, edit_vch_no. Saved through the inventory
  // voucher path (numbering, lock date, rights, edit log).
  SavedInvoice save(std::int64_t company_id, const Session& session, const nlohmann::json& body);

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
