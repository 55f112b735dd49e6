#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/sqlite.hpp"

namespace tavrello::store {

// Orders, quotations and proforma invoices ("trade documents"): stored
// beside the books, never posted. Also the links invoices keep to them:
// the order line each invoice line fulfils, and the quotation an invoice
// was made from.

struct TradeDocumentLine {
  std::int64_t line_id = 0;  // read back only
  std::int64_t item_id = 0;
  std::string name;
  std::string size;
  std::string unit;
  std::int64_t qty_milli = 0;
  std::int64_t rate_centipaise = 0;  // 1/10000 rupee
  std::int64_t gst_rate_centi = 0;   // hundredths of a percent
  std::int64_t taxable_paise = 0;
  std::int64_t cgst_paise = 0;
  std::int64_t sgst_paise = 0;
  std::int64_t igst_paise = 0;
  std::string extra_json = "{}";
  // Read back only: what invoices that are not cancelled invoice of it.
  std::int64_t invoiced_milli = 0;
};

struct TradeDocument {
  std::int64_t document_id = 0;
  std::string kind;  // "order" or "estimate"
  std::int64_t voucher_type_id = 0;
  std::string type_name;    // read back only
  std::string parent_type;  // read back only
  std::string doc_no;
  std::string date;  // YYYY-MM-DD
  std::int64_t party_ledger_id = 0;
  std::string party_name;               // read back only
  std::string party_extra_json = "{}";  // read back only
  std::int64_t taxable_paise = 0;
  std::int64_t cgst_paise = 0;
  std::int64_t sgst_paise = 0;
  std::int64_t igst_paise = 0;
  std::int64_t total_paise = 0;
  std::string place_of_supply;
  std::string narration;
  std::optional<std::int64_t> source_document_id;
  std::string extra_json = "{}";
  bool closed = false;  // read back only: set by setTradeDocumentClosed
  std::string created_by;
  std::string created_at;
  std::string updated_at;
  std::vector<TradeDocumentLine> lines;
};

// Writes a new document with its lines; answers its id.
std::int64_t insertTradeDocument(Database& db, const TradeDocument& document);
// Replaces header and lines of a stored document (the id stays). Fails
// (StoreError, foreign key) when an invoice fulfils one of its old lines:
// callers check first.
void replaceTradeDocument(Database& db, std::int64_t document_id, const TradeDocument& document);
void deleteTradeDocument(Database& db, std::int64_t document_id);
// Closes or reopens an order; its lines and what invoices fulfil stay.
void setTradeDocumentClosed(Database& db, std::int64_t document_id, bool closed, const std::string& updated_at);

// The document with its lines, type, party and invoiced quantities.
std::optional<TradeDocument> findTradeDocument(Database& db, std::int64_t document_id);
// Every document of a kind, oldest first, with lines as findTradeDocument.
std::vector<TradeDocument> listTradeDocuments(Database& db, const std::string& kind);
// The party's documents of the types, oldest first, with lines.
std::vector<TradeDocument> partyTradeDocuments(Database& db, std::int64_t party_ledger_id,
                                               const std::vector<std::int64_t>& voucher_type_ids);

// The document numbered `doc_no` among the types; the latest dated when
// several years share the number.
std::optional<std::int64_t> tradeDocumentIdByNumber(Database& db, const std::string& doc_no,
                                                    const std::vector<std::int64_t>& voucher_type_ids);
// Whether a document of the type other than `except_document_id` carries
// the number (ignoring case) in [from, to] (open ends when empty).
bool tradeDocumentNumberTaken(Database& db, std::int64_t voucher_type_id, const std::string& doc_no,
                              const std::string& from, const std::string& to, std::int64_t except_document_id);

// What refers to a document and keeps it from being deleted or its lines
// from being replaced: "Sales INV/004" of the first invoice (cancelled or
// not) that fulfils one of its lines; absent when none does.
std::optional<std::string> invoiceFulfillingDocument(Database& db, std::int64_t document_id);
// The documents and invoices made from a quotation, as "{type} {number}".
std::vector<std::string> conversionsOf(Database& db, std::int64_t quotation_id);

// One order line, as an invoice line that fulfils it sees it.
struct OrderLineRef {
  std::int64_t line_id = 0;
  std::int64_t document_id = 0;
  std::int64_t item_id = 0;
  std::string doc_no;
  std::string kind;
  std::string parent_type;  // the order's type's parent ("Sales Order"), else its name
  std::int64_t party_ledger_id = 0;
};
std::optional<OrderLineRef> findOrderLine(Database& db, std::int64_t line_id);

// An invoice line fulfilling an order line.
struct Fulfilment {
  std::int64_t line_no = 0;
  std::int64_t order_line_id = 0;
  std::int64_t qty_milli = 0;
};
// Replaces what the invoice records of its order lines and its quotation.
void replaceInvoiceLinks(Database& db, std::int64_t voucher_id, const std::vector<Fulfilment>& fulfilments,
                         std::optional<std::int64_t> quotation_id);
// The numbers of the trade documents an invoice was drawn from ("SO/001").
std::vector<std::string> invoiceSources(Database& db, std::int64_t voucher_id);

}  // namespace tavrello::store
