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

  // The party's challans an invoice can still bill: delivery notes for a
  // sale (`invoice_type` Sales or a type under it), receipt notes for a
  // purchase, not cancelled and not billed, oldest first. Each is
  // {voucher_id, unique_id, vch_no, vch_date, vch_type, total_amount,
  // items: [{item_name, qty}]}. UserError Invalid for another invoice type
  // or a bad ledger id.
  nlohmann::json unbilledChallans(std::int64_t company_id, const std::string& invoice_type,
                                  const std::string& ledger_id) const;

 private:
  store::CompanyDatabases& databases_;
  BooksService& books_;
};

}  // namespace tavrello::app
