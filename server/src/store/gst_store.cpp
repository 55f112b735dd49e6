/*
 * Reads a date range's trading documents for the GST returns in two passes over vouchers joined to
 * their types, filtered by the same range and hub condition. The first pass builds one
 * ReturnDocument per voucher head, with the party's GST facts, and records its position by
 * voucher_id. The second pass streams the lines in voucher and line order and appends each one to
 * its document through that index. Item and ledger masters are loaded into maps between the
 * passes, so a line's taxability, UQC and missing HSN code come from a lookup rather than a join.
 */
#include "store/gst_store.hpp"

#include <unordered_map>

namespace tavrello::store {
namespace {

// The document kinds the returns read: the invoice types and their returns
// on both sides (a user's own type names its parent here).
constexpr const char* kTradingTypes =
    "('Sales', 'Credit Note', 'Rejection In', 'Purchase', 'Debit Note', 'Rejection Out')";

// Builds the extra WHERE clause for the hub scope, written against parameter ?3 that
// tradingRangeQuery binds. It is empty when every hub is wanted, and with_unstamped also admits
// vouchers that carry no hub at all.
std::string tradingHubCondition(const HubScope& scope) {
  if (scope.everyHub()) return "";
  return scope.with_unstamped ? " AND (v.hub_id = ?3 OR v.hub_id IS NULL)" : " AND v.hub_id = ?3";
}

// Takes the statement from the connection's cache, which is keyed by the full SQL text, and binds
// the range as ?1 and ?2 for a BETWEEN on v.date. The caller steps the statement and must reset
// it.
Statement& tradingRangeQuery(Database& db, const std::string& sql, const HubScope& scope, const DateRange& range) {
  auto& query = db.cached(sql);
  query.bind(1, range.from);
  // An empty end date means an open end: the far-future bound keeps BETWEEN true for every later
  // date.
  query.bind(2, range.to.empty() ? std::string("9999-12-31") : range.to);
  // ?3 is bound only when the scope names a hub.
  if (scope.hub_id) query.bind(3, *scope.hub_id);
  return query;
}

// Text of a JSON field that may have been stored as a number.
std::string jsonText(const char* record, const char* path) {
  // CAST makes a number stored in the JSON read as its text, so 8471 gives '8471'. COALESCE turns
  // a missing field into an empty string, so the column is never NULL.
  return std::string("COALESCE(CAST(json_extract(") + record + ", '" + path + "') AS TEXT), '')";
}

// Strips spaces and tabs at both ends, so " 8471\t" gives "8471". An empty code, or one of only
// blanks, gives "".
std::string trimmedCode(const std::string& code) {
  const auto first = code.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return code.substr(first, code.find_last_not_of(" \t") - first + 1);
}

// Holds the master fields that a line borrows when its own are blank, filled from the extra JSON
// with the HSN code already trimmed.
struct MasterFacts {
  std::string taxability;
  std::string uqc;
  std::string hsn_code;
};

// Taxability, HSN/SAC code (and the item's UQC) of every item and ledger,
// read once: far fewer rows than the lines that refer to them.
std::unordered_map<std::int64_t, MasterFacts> masterFacts(Database& db, const char* table, const char* id_column) {
  // The map is keyed by the master's id. The table and column names are pasted into the SQL, so
  // callers pass literal names.
  std::unordered_map<std::int64_t, MasterFacts> facts;
  auto& query = db.cached(std::string("SELECT ") + id_column + ", " + jsonText("extra", "$.taxability_type") + ", " +
                          jsonText("extra", "$.uqc") + ", " + jsonText("extra", "$.hsn_code") + " FROM " + table);
  while (query.step()) facts[query.columnInt64(0)] = {query.columnText(1), query.columnText(2), trimmedCode(query.columnText(3))};
  // Resets the statement so the next call can step the cached statement again.
  query.reset();
  return facts;
}

}  // namespace

std::vector<domain::gst::ReturnDocument> gstDocumentsInRange(Database& db, const HubScope& scope,
                                                             const DateRange& range) {
  // Column 10 is the supplier invoice number and column 11 the GSTIN typed on the voucher; both
  // are used below only as fallbacks. The party ledger is the secondary ledger for accounting-mode
  // entries and the voucher's party ledger otherwise. The LEFT JOIN keeps vouchers that have
  // neither, giving an empty party name and GSTIN.
  const std::string heads_sql =
      "SELECT v.voucher_id, t.name, t.parent_type, v.vch_no, v.date, v.status, v.total_paise, v.place_of_supply, " +
      jsonText("v.extra", "$.eway_bill_no") + ", " + jsonText("v.extra", "$.vendor_bill_no") + ", " +
      jsonText("v.extra", "$.supplier_invoice_no") + ", " + jsonText("v.extra", "$.gst_no") +
      ", COALESCE(l.name, ''), " + jsonText("l.extra", "$.gstin") + ", " +
      jsonText("l.extra", "$.registration_type") + ", " + jsonText("l.extra", "$.state") + ", " +
      jsonText("l.extra", "$.country") + ", " + jsonText("v.extra", "$.vendor_bill_date") +
      " FROM vouchers v JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
      "LEFT JOIN ledgers l ON l.ledger_id = CASE WHEN json_extract(v.extra, '$.entry_mode') = 'accounting' "
      "THEN json_extract(v.extra, '$.secondary_ledger_id') ELSE v.party_ledger_id END "
      "WHERE v.date BETWEEN ?1 AND ?2 AND v.status IN ('normal', 'cancelled') AND t.parent_type IN " +
      std::string(kTradingTypes) + tradingHubCondition(scope) + " ORDER BY v.date, v.voucher_id";

  std::vector<domain::gst::ReturnDocument> documents;
  // Maps voucher_id to the document's position in `documents`. Positions stay valid as the vector
  // grows, where pointers into it would not.
  std::unordered_map<std::int64_t, std::size_t> index;
  auto& heads = tradingRangeQuery(db, heads_sql, scope, range);
  while (heads.step()) {
    domain::gst::ReturnDocument document;
    document.voucher_id = heads.columnInt64(0);
    document.type_name = heads.columnText(1);
    document.base_type = heads.columnText(2);
    document.vch_no = heads.columnText(3);
    document.date = heads.columnText(4);
    document.cancelled = heads.columnText(5) == "cancelled";
    document.total_paise = heads.columnInt64(6);
    document.place_of_supply = heads.columnText(7);
    document.eway_bill_no = heads.columnText(8);
    document.supplier_invoice_no = heads.columnText(9);
    // The vendor bill number wins; the supplier invoice number is used only when that is empty.
    if (document.supplier_invoice_no.empty()) document.supplier_invoice_no = heads.columnText(10);
    document.party_name = heads.columnText(12);
    document.gstin = heads.columnText(13);
    // A GSTIN typed on the invoice itself stands when the party has none.
    if (document.gstin.empty()) document.gstin = heads.columnText(11);
    document.registration_type = heads.columnText(14);
    document.state = heads.columnText(15);
    document.country = heads.columnText(16);
    // Keeps the first ten characters, the date part of a value stored with a time. Shorter text is
    // kept whole.
    document.supplier_invoice_date = heads.columnText(17).substr(0, 10);
    index.emplace(document.voucher_id, documents.size());
    documents.push_back(std::move(document));
  }
  heads.reset();
  // With no heads, the master maps and the lines query are skipped entirely.
  if (documents.empty()) return documents;

  // Each master table is read once per call, after the heads, so an empty range costs nothing
  // here.
  const auto items = masterFacts(db, "items", "item_id");
  const auto ledgers = masterFacts(db, "ledgers", "ledger_id");
  // Only the lines of normal vouchers are read, so cancelled documents keep an empty line list.
  // Ordering by voucher_id, then line_no, keeps each document's lines in entry order.
  const std::string lines_sql =
      "SELECT vl.voucher_id, vl.item_id, vl.ledger_id, vl.name, vl.description, vl.hsn_code, vl.qty_milli, "
      "vl.rate_centipaise, vl.gst_rate_centi, vl.taxable_paise, vl.cgst_paise, vl.sgst_paise, vl.igst_paise, "
      "vl.cess_paise, vl.is_rcm FROM vouchers v JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
      "JOIN voucher_lines vl ON vl.voucher_id = v.voucher_id "
      "WHERE v.date BETWEEN ?1 AND ?2 AND v.status = 'normal' AND t.parent_type IN " +
      std::string(kTradingTypes) + tradingHubCondition(scope) + " ORDER BY vl.voucher_id, vl.line_no";
  auto& lines = tradingRangeQuery(db, lines_sql, scope, range);
  while (lines.step()) {
    const auto found = index.find(lines.columnInt64(0));
    // A line whose voucher is not among the heads is dropped rather than attached anywhere.
    if (found == index.end()) continue;
    domain::gst::ReturnLine line;
    const MasterFacts* facts = nullptr;
    // An item reference takes precedence over a ledger reference. A line naming an id absent from
    // both maps gets no master facts and keeps its own fields as read.
    if (!lines.columnIsNull(1)) {
      const auto item = items.find(lines.columnInt64(1));
      if (item != items.end()) facts = &item->second;
    } else if (!lines.columnIsNull(2)) {
      const auto ledger = ledgers.find(lines.columnInt64(2));
      if (ledger != ledgers.end()) facts = &ledger->second;
    }
    line.name = lines.columnText(3);
    line.description = lines.columnText(4);
    line.hsn_code = lines.columnText(5);
    line.qty_milli = lines.columnInt64(6);
    line.rate_centipaise = lines.columnInt64(7);
    line.gst_rate_centi = lines.columnInt64(8);
    line.taxable_paise = lines.columnInt64(9);
    line.cgst_paise = lines.columnInt64(10);
    line.sgst_paise = lines.columnInt64(11);
    line.igst_paise = lines.columnInt64(12);
    line.cess_paise = lines.columnInt64(13);
    line.is_rcm = lines.columnInt64(14) != 0;
    if (facts) {
      line.taxability = domain::gst::taxabilityOfText(facts->taxability);
      // Only item lines take a UQC; ledger lines leave it at its default.
      if (!lines.columnIsNull(1)) line.uqc = facts->uqc;
      // Lines saved before a code was copied onto them (service ledgers
      // always, items entered before they had one) take the master's.
      if (line.hsn_code.empty()) line.hsn_code = facts->hsn_code;
    }
    // found->second is the position recorded in `index` while the heads were read.
    documents[found->second].lines.push_back(std::move(line));
  }
  lines.reset();
  return documents;
}

}  // namespace tavrello::store
