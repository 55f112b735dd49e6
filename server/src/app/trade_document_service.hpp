#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Which of the two families a call is about. Orders ("Sales Order",
// "Purchase Order") are commitments that invoices later fulfil line by
// line; estimates ("Quotation", "Proforma Invoice") are offers. Both post
// nothing and move no stock, yet are numbered in their voucher type's
// series, refused on locked dates, written to the edit log and subject to
// the user's rights like every voucher.
enum class TradeKind { Order, Estimate };

struct SavedTradeDocument {
  std::string doc_no;
  std::string type_name;
  bool altered = false;
};

class TradeDocumentService {
 public:
  explicit TradeDocumentService(store::CompanyDatabases& databases) : databases_(databases) {}

  // POST (edit_reference empty) or PUT of one document. UserError for every
  // refusal; nothing is written then.
  SavedTradeDocument save(TradeKind kind, std::int64_t company_id, const Session& session, const nlohmann::json& body,
                          const std::string& edit_reference, const std::string& edit_type);

  // Deletes one; refused while an invoice or order was made from it.
  std::string remove(TradeKind kind, std::int64_t company_id, const Session& session, const std::string& reference,
                     const std::string& type);

  // Closes an order (its open quantity is no longer pending; what was
  // invoiced stays) or reopens it. Checked like an alteration.
  std::string setOrderClosed(std::int64_t company_id, const Session& session, const std::string& reference,
                             const std::string& type, bool closed);

  // Every document of the kind with its party, lines, and status.
  nlohmann::json list(TradeKind kind, std::int64_t company_id) const;

  // One document as the entry screens and the print view read it:
  // {invoice: header, items}.
  nlohmann::json printData(TradeKind kind, std::int64_t company_id, const std::string& reference,
                           const std::string& type) const;

  // The party's orders of `order_type` that still have quantity open.
  nlohmann::json pendingOrders(std::int64_t company_id, const std::string& order_type,
                               const std::string& ledger_id) const;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
