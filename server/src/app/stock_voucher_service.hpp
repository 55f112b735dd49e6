#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

#include "app/books_service.hpp"
#include "app/invoice_service.hpp"
#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Inventory vouchers: they move goods and post nothing to the ledgers.
// - Stock journal: consumed items go out (at their hub), produced items
//   come in; the value taken out of the consumed items is carried into the
//   produced ones, so the journal neither makes nor loses stock value. The
//   same item on both sides at different hubs is a transfer.
// - Delivery note / receipt note (challans): goods out to / in from a
//   party, at cost. The invoice that later bills a challan moves no stock
//   for what the challan already moved (see InvoiceService).
// - Physical stock: the counted quantity against the book quantity at the
//   voucher's date and hub; the difference is booked at cost.
// "At cost" is the item's weighted average cost at the voucher's date
// (StockCostAt). Each save is one write transaction with the same rights,
// lock date, numbering and edit log as an invoice; `edit_vch_no` alters a
// saved voucher of the same kind.
class StockVoucherService {
 public:
  StockVoucherService(store::CompanyDatabases& databases, BooksService& books) : databases_(databases), books_(books) {}

  // POST /api/vouchers/stock-journal.
  SavedInvoice saveStockJournal(std::int64_t company_id, const Session& session, const nlohmann::json& body);
  // POST /api/vouchers/challan (vch_type "Delivery Note" or "Receipt Note").
  SavedInvoice saveChallan(std::int64_t company_id, const Session& session, const nlohmann::json& body);
  // POST /api/vouchers/physical-stock.
  SavedInvoice savePhysicalStock(std::int64_t company_id, const Session& session, const nlohmann::json& body);

 private:
  store::CompanyDatabases& databases_;
  BooksService& books_;
};

}  // namespace tavrello::app
