/*
 * Stores orders, quotations and proformas with their lines, plus the links invoices keep to them:
 * one order_fulfilments row per invoice line, and an invoice_quotations row for the quotation an
 * invoice came from. Every document read goes through kDocumentSelect and readDocument, whose
 * column positions must stay in step. withLines drains the header query, then loads each
 * document's lines with a second cached statement. Writes replace a document's lines wholesale,
 * numbering them from 1 in vector order. Statements with a fixed text are cached and reset around
 * use; those that embed an id list are prepared fresh.
 */
#include "store/trade_documents_store.hpp"

namespace tavrello::store {
namespace {

// The trailing space lets a WHERE clause be appended. The inner joins mean a document whose type
// or party ledger row is missing is not read.
constexpr const char* kDocumentSelect =
    "SELECT d.document_id, d.kind, d.voucher_type_id, t.name, t.parent_type, d.doc_no, d.date, d.party_ledger_id, "
    "l.name, l.extra, d.taxable_paise, d.cgst_paise, d.sgst_paise, d.igst_paise, d.total_paise, d.place_of_supply, "
    "d.narration, d.source_document_id, d.extra, d.created_by, d.created_at, d.updated_at, d.closed "
    "FROM trade_documents d JOIN voucher_types t ON t.voucher_type_id = d.voucher_type_id "
    "JOIN ledgers l ON l.ledger_id = d.party_ledger_id ";

// Column indices follow kDocumentSelect. A NULL source_document_id leaves the optional empty.
TradeDocument readDocument(Statement& query) {
  TradeDocument document;
  document.document_id = query.columnInt64(0);
  document.kind = query.columnText(1);
  document.voucher_type_id = query.columnInt64(2);
  document.type_name = query.columnText(3);
  document.parent_type = query.columnText(4);
  document.doc_no = query.columnText(5);
  document.date = query.columnText(6);
  document.party_ledger_id = query.columnInt64(7);
  document.party_name = query.columnText(8);
  document.party_extra_json = query.columnText(9);
  document.taxable_paise = query.columnInt64(10);
  document.cgst_paise = query.columnInt64(11);
  document.sgst_paise = query.columnInt64(12);
  document.igst_paise = query.columnInt64(13);
  document.total_paise = query.columnInt64(14);
  document.place_of_supply = query.columnText(15);
  document.narration = query.columnText(16);
  if (!query.columnIsNull(17)) document.source_document_id = query.columnInt64(17);
  document.extra_json = query.columnText(18);
  document.created_by = query.columnText(19);
  document.created_at = query.columnText(20);
  document.updated_at = query.columnText(21);
  document.closed = query.columnInt64(22) != 0;
  return document;
}

std::vector<TradeDocumentLine> documentLines(Database& db, std::int64_t document_id) {
  std::vector<TradeDocumentLine> lines;
  // The subquery sums what fulfilments of vouchers not cancelled deliver against each line, giving
  // 0 when none do. Lines come back in line_no order, which is the order they were written.
  auto& query = db.cached(
      "SELECT l.line_id, l.item_id, l.name, l.size, l.unit, l.qty_milli, l.rate_centipaise, l.gst_rate_centi, "
      "l.taxable_paise, l.cgst_paise, l.sgst_paise, l.igst_paise, l.extra, "
      "(SELECT COALESCE(SUM(f.qty_milli), 0) FROM order_fulfilments f JOIN vouchers v ON v.voucher_id = f.voucher_id "
      " WHERE f.order_line_id = l.line_id AND v.status <> 'cancelled') "
      "FROM trade_document_lines l WHERE l.document_id = ?1 ORDER BY l.line_no");
  query.bindAll(document_id);
  while (query.step()) {
    TradeDocumentLine line;
    line.line_id = query.columnInt64(0);
    line.item_id = query.columnInt64(1);
    line.name = query.columnText(2);
    line.size = query.columnText(3);
    line.unit = query.columnText(4);
    line.qty_milli = query.columnInt64(5);
    line.rate_centipaise = query.columnInt64(6);
    line.gst_rate_centi = query.columnInt64(7);
    line.taxable_paise = query.columnInt64(8);
    line.cgst_paise = query.columnInt64(9);
    line.sgst_paise = query.columnInt64(10);
    line.igst_paise = query.columnInt64(11);
    line.extra_json = query.columnText(12);
    line.invoiced_milli = query.columnInt64(13);
    lines.push_back(std::move(line));
  }
  // The cached statement is reset so the next document's call can bind it again.
  query.reset();
  return lines;
}

// line_no restarts at 1 on each call, so three lines get 1, 2 and 3; the stored numbers follow the
// vector's order.
void writeLines(Database& db, std::int64_t document_id, const std::vector<TradeDocumentLine>& lines) {
  auto& insert = db.cached(
      "INSERT INTO trade_document_lines (document_id, line_no, item_id, name, size, unit, qty_milli, rate_centipaise, "
      "gst_rate_centi, taxable_paise, cgst_paise, sgst_paise, igst_paise, extra) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
  std::int64_t line_no = 0;
  for (const auto& line : lines) {
    // Reset before each bind because the cached statement may still hold the previous row's run.
    insert.reset();
    insert
        .bindAll(document_id, ++line_no, line.item_id, line.name, line.size, line.unit, line.qty_milli,
                 line.rate_centipaise, line.gst_rate_centi, line.taxable_paise, line.cgst_paise, line.sgst_paise,
                 line.igst_paise, line.extra_json)
        .run();
  }
}

// Builds the id list embedded in an IN clause: {3, 7} gives "3,7". An empty list gives "NULL", and
// "IN (NULL)" matches no row.
std::string idList(const std::vector<std::int64_t>& ids) {
  std::string list;
  for (const auto id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
  return list.empty() ? "NULL" : list;
}

// Every header is read and the statement reset before any lines are loaded, so the header query is
// finished before documentLines runs.
std::vector<TradeDocument> withLines(Database& db, Statement& query) {
  std::vector<TradeDocument> documents;
  while (query.step()) documents.push_back(readDocument(query));
  query.reset();
  for (auto& document : documents) document.lines = documentLines(db, document.document_id);
  return documents;
}

}  // namespace

// created_at is bound to ?16 and fills updated_at as well. closed is not in the column list, so it
// keeps the column's default.
std::int64_t insertTradeDocument(Database& db, const TradeDocument& document) {
  db.cached(
        "INSERT INTO trade_documents (kind, voucher_type_id, doc_no, date, party_ledger_id, taxable_paise, cgst_paise, "
        "sgst_paise, igst_paise, total_paise, place_of_supply, narration, source_document_id, extra, created_by, "
        "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?16)")
      .bindAll(document.kind, document.voucher_type_id, document.doc_no, document.date, document.party_ledger_id,
               document.taxable_paise, document.cgst_paise, document.sgst_paise, document.igst_paise,
               document.total_paise, document.place_of_supply, document.narration, document.source_document_id,
               document.extra_json, document.created_by, document.created_at)
      .run();
  // Must follow the header insert directly, on the same connection, or the lines attach to the
  // wrong row.
  const auto id = db.lastInsertRowId();
  writeLines(db, id, document.lines);
  return id;
}

// Lines go first, then the header, then the new lines. kind, created_by, created_at and closed are
// left as stored.
void replaceTradeDocument(Database& db, std::int64_t document_id, const TradeDocument& document) {
  db.cached("DELETE FROM trade_document_lines WHERE document_id = ?1").bindAll(document_id).run();
  db.cached(
        "UPDATE trade_documents SET voucher_type_id = ?2, doc_no = ?3, date = ?4, party_ledger_id = ?5, "
        "taxable_paise = ?6, cgst_paise = ?7, sgst_paise = ?8, igst_paise = ?9, total_paise = ?10, "
        "place_of_supply = ?11, narration = ?12, source_document_id = ?13, extra = ?14, updated_at = ?15 "
        "WHERE document_id = ?1")
      .bindAll(document_id, document.voucher_type_id, document.doc_no, document.date, document.party_ledger_id,
               document.taxable_paise, document.cgst_paise, document.sgst_paise, document.igst_paise,
               document.total_paise, document.place_of_supply, document.narration, document.source_document_id,
               document.extra_json, document.updated_at)
      .run();
  writeLines(db, document_id, document.lines);
}

void deleteTradeDocument(Database& db, std::int64_t document_id) {
  db.cached("DELETE FROM trade_documents WHERE document_id = ?1").bindAll(document_id).run();
}

void setTradeDocumentClosed(Database& db, std::int64_t document_id, bool closed, const std::string& updated_at) {
  // closed is stored as 1 or 0.
  db.cached("UPDATE trade_documents SET closed = ?2, updated_at = ?3 WHERE document_id = ?1")
      .bindAll(document_id, closed ? 1 : 0, updated_at)
      .run();
}

std::optional<TradeDocument> findTradeDocument(Database& db, std::int64_t document_id) {
  // At most one row matches the id, so the front of the list is the answer.
  auto& query = db.cached(std::string(kDocumentSelect) + "WHERE d.document_id = ?1");
  query.bindAll(document_id);
  auto found = withLines(db, query);
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

std::vector<TradeDocument> listTradeDocuments(Database& db, const std::string& kind) {
  // document_id breaks ties between documents of the same date.
  auto& query = db.cached(std::string(kDocumentSelect) + "WHERE d.kind = ?1 ORDER BY d.date, d.document_id");
  query.bindAll(kind);
  return withLines(db, query);
}

std::vector<TradeDocument> partyTradeDocuments(Database& db, std::int64_t party_ledger_id,
                                               const std::vector<std::int64_t>& voucher_type_ids) {
  // Prepared fresh because the SQL text changes with the id list. No type ids gives no documents.
  auto query = db.prepare(std::string(kDocumentSelect) + "WHERE d.party_ledger_id = ?1 AND d.voucher_type_id IN (" +
                          idList(voucher_type_ids) + ") ORDER BY d.date, d.document_id");
  query.bindAll(party_ledger_id);
  return withLines(db, query);
}

std::optional<std::int64_t> tradeDocumentIdByNumber(Database& db, const std::string& doc_no,
                                                    const std::vector<std::int64_t>& voucher_type_ids) {
  // Latest by date, then id. No type ids, or no match, gives nullopt.
  auto query = db.prepare("SELECT document_id FROM trade_documents WHERE doc_no = ?1 AND voucher_type_id IN (" +
                          idList(voucher_type_ids) + ") ORDER BY date DESC, document_id DESC LIMIT 1");
  query.bindAll(doc_no);
  if (!query.step()) return std::nullopt;
  return query.columnInt64(0);
}

bool tradeDocumentNumberTaken(Database& db, std::int64_t voucher_type_id, const std::string& doc_no,
                              const std::string& from, const std::string& to, std::int64_t except_document_id) {
  // lower() on both sides makes the match ignore case. except_document_id keeps a document from
  // clashing with itself when it is altered; an id no document has checks against all of them.
  auto& query = db.cached(
      "SELECT 1 FROM trade_documents WHERE voucher_type_id = ?1 AND lower(doc_no) = lower(?2) "
      "AND (?3 = '' OR date >= ?3) AND (?4 = '' OR date <= ?4) AND document_id <> ?5 LIMIT 1");
  query.bindAll(voucher_type_id, doc_no, from, to, except_document_id);
  const bool taken = query.step();
  query.reset();
  return taken;
}

std::optional<std::string> invoiceFulfillingDocument(Database& db, std::int64_t document_id) {
  // There is no status filter, so a cancelled invoice still counts. The earliest by date, then id,
  // is named as "type number".
  auto& query = db.cached(
      "SELECT t.name || ' ' || v.vch_no FROM order_fulfilments f "
      "JOIN trade_document_lines l ON l.line_id = f.order_line_id "
      "JOIN vouchers v ON v.voucher_id = f.voucher_id JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
      "WHERE l.document_id = ?1 ORDER BY v.date, v.voucher_id LIMIT 1");
  query.bindAll(document_id);
  std::optional<std::string> found;
  if (query.step()) found = query.columnText(0);
  query.reset();
  return found;
}

std::vector<std::string> conversionsOf(Database& db, std::int64_t quotation_id) {
  std::vector<std::string> made;
  // Documents whose source_document_id is the quotation, together with invoices linked through
  // invoice_quotations. ORDER BY 2 sorts the union by date, and only the label is kept.
  auto& query = db.cached(
      "SELECT t.name || ' ' || d.doc_no, d.date FROM trade_documents d "
      "JOIN voucher_types t ON t.voucher_type_id = d.voucher_type_id WHERE d.source_document_id = ?1 "
      "UNION ALL SELECT t.name || ' ' || v.vch_no, v.date FROM invoice_quotations q "
      "JOIN vouchers v ON v.voucher_id = q.voucher_id JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
      "WHERE q.quotation_id = ?1 ORDER BY 2");
  query.bindAll(quotation_id);
  while (query.step()) made.push_back(query.columnText(0));
  query.reset();
  return made;
}

std::optional<OrderLineRef> findOrderLine(Database& db, std::int64_t line_id) {
  // The CASE answers the type's name when its parent_type is the empty string.
  auto& query = db.cached(
      "SELECT l.line_id, l.document_id, l.item_id, d.doc_no, d.kind, "
      "CASE WHEN t.parent_type = '' THEN t.name ELSE t.parent_type END, d.party_ledger_id "
      "FROM trade_document_lines l JOIN trade_documents d ON d.document_id = l.document_id "
      "JOIN voucher_types t ON t.voucher_type_id = d.voucher_type_id WHERE l.line_id = ?1");
  query.bindAll(line_id);
  std::optional<OrderLineRef> found;
  if (query.step()) {
    found = OrderLineRef{query.columnInt64(0), query.columnInt64(1), query.columnInt64(2), query.columnText(3),
                         query.columnText(4), query.columnText(5), query.columnInt64(6)};
  }
  query.reset();
  return found;
}

void replaceInvoiceLinks(Database& db, std::int64_t voucher_id, const std::vector<Fulfilment>& fulfilments,
                         std::optional<std::int64_t> quotation_id) {
  // Both link sets are deleted first, so an empty list with no quotation clears every link the
  // invoice had.
  db.cached("DELETE FROM order_fulfilments WHERE voucher_id = ?1").bindAll(voucher_id).run();
  db.cached("DELETE FROM invoice_quotations WHERE voucher_id = ?1").bindAll(voucher_id).run();
  auto& insert =
      db.cached("INSERT INTO order_fulfilments (voucher_id, line_no, order_line_id, qty_milli) VALUES (?1, ?2, ?3, ?4)");
  // The line itself names its order line too, so loading the invoice for
  // altering answers it and the alteration keeps the link.
  auto& mark = db.cached(
      "UPDATE voucher_lines SET extra = json_set(extra, '$.order_line_id', ?3) WHERE voucher_id = ?1 AND line_no = ?2");
  for (const auto& fulfilment : fulfilments) {
    insert.reset();
    // Each fulfilment writes its row and then marks the voucher line with the same line_no. If no
    // such line exists, the update changes nothing.
    insert.bindAll(voucher_id, fulfilment.line_no, fulfilment.order_line_id, fulfilment.qty_milli).run();
    mark.reset();
    mark.bindAll(voucher_id, fulfilment.line_no, fulfilment.order_line_id).run();
  }
  if (quotation_id) {
    db.cached("INSERT INTO invoice_quotations (voucher_id, quotation_id) VALUES (?1, ?2)")
        .bindAll(voucher_id, *quotation_id)
        .run();
  }
}

std::vector<std::string> invoiceSources(Database& db, std::int64_t voucher_id) {
  std::vector<std::string> sources;
  // UNION removes a number that appears in both parts; DISTINCT removes repeats within the
  // fulfilments.
  auto& query = db.cached(
      "SELECT DISTINCT d.doc_no FROM order_fulfilments f JOIN trade_document_lines l ON l.line_id = f.order_line_id "
      "JOIN trade_documents d ON d.document_id = l.document_id WHERE f.voucher_id = ?1 "
      "UNION SELECT d.doc_no FROM invoice_quotations q JOIN trade_documents d ON d.document_id = q.quotation_id "
      "WHERE q.voucher_id = ?1");
  query.bindAll(voucher_id);
  while (query.step()) sources.push_back(query.columnText(0));
  query.reset();
  return sources;
}

}  // namespace tavrello::store
