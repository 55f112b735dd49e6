/*
 * Turns return documents and the summaries built from them into JSON. It writes per-voucher
 * records for outward and inward documents, HSN lines, a GSTR-3B set-off breakdown, and whole
 * GSTR-1, GSTR-3B and GSTR-9 files under the portal's key names. Amounts stay as integer paise
 * through every sum and become rupee doubles only at the point of writing, through paiseToRupees.
 * The file builders first call buildGstr1, buildGstr3b or buildGstr9, then pass the parts to the
 * helpers in the anonymous namespace. Those helpers group documents with std::map, so groups come
 * out in sorted key order. Each GSTR-1 section is written only when it has content, while the
 * GSTR-3B and GSTR-9 objects always have their full shape, with zeros where no figures exist.
 */
#include "domain/gst_returns_json.hpp"

#include <map>

#include "domain/gst_set_off.hpp"
#include "domain/money.hpp"

namespace tavrello::domain::gst {
namespace {

using nlohmann::json;

// Every rupee value in the output goes through here, so paise stay exact integers until the last
// step; the count is handed to toJsonRupees as a braced value.
double paiseToRupees(std::int64_t paise) { return toJsonRupees({paise}); }

// The portal keeps short descriptions; cut at a character boundary, never
// inside a UTF-8 sequence.
std::string cutToCharacters(const std::string& text, std::size_t characters) {
  // count holds how many characters have started so far; a byte whose top two bits are 10
  // continues a UTF-8 sequence and is passed over without counting.
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) {
      // Cuts just before the lead byte of the first character past the limit. For example, "café"
      // cut to 3: the lead byte of é sits at index 3 when count is already 3, so "caf" comes back.
      // A limit of zero gives an empty string for any non-empty text.
      if (count == characters) return text.substr(0, i);
      ++count;
    }
  }
  // Text with no more characters than the limit, including an empty string, is returned whole.
  return text;
}

// A document counts as reverse charge if any one of its lines does; a document with no lines
// yields false.
bool anyReverseCharge(const ReturnDocument& document) {
  for (const auto& line : document.lines) {
    if (line.is_rcm) return true;
  }
  return false;
}

// Signed sums of the document's stored lines.
TaxFigures documentFigures(const ReturnDocument& document) {
  TaxFigures figures;
  // The same signOf(document) is applied to every line, so the sums carry the document's
  // direction, matching the sign lineJson applies line by line.
  for (const auto& line : document.lines) figures.add(line, signOf(document));
  return figures;
}

// Quantity is stored in thousandths and rate in ten-thousandths of a rupee, so 2500 qty_milli
// writes 2.5 and 1250000 rate_centipaise writes 125.0. Money heads are multiplied by sign before
// conversion, as in documentFigures.
json lineJson(const ReturnLine& line, int sign) {
  return {{"name", line.name},
          {"description", line.description},
          {"hsn_code", line.hsn_code},
          {"uqc", uqcCodeOf(line)},
          {"qty", static_cast<double>(line.qty_milli) / 1000.0},
          {"rate", static_cast<double>(line.rate_centipaise) / 10000.0},
          {"total", paiseToRupees(sign * line.taxable_paise)},
          {"tax_percent", portalRate(line.gst_rate_centi)},
          {"igst", paiseToRupees(sign * line.igst_paise)},
          {"cgst", paiseToRupees(sign * line.cgst_paise)},
          {"sgst", paiseToRupees(sign * line.sgst_paise)},
          {"cess", paiseToRupees(sign * line.cess_paise)},
          {"taxability", std::string(taxabilityName(line.taxability))}};
}

// --- GSTR-1 sections ---------------------------------------------------------

// Rate rows as b2b and cdnr write them: every head, nested under itm_det.
json nestedRateRows(const ReturnDocument& document, bool inter_state_only) {
  // One entry per row from rateRowsOf. b2b and cdnr pass false and get CGST and SGST as well; b2cl
  // and cdnur pass true and get only IGST and cess.
  json rows = json::array();
  for (const auto& row : rateRowsOf(document)) {
    json detail = {{"rt", portalRate(row.gst_rate_centi)},
                   {"txval", paiseToRupees(row.figures.taxable_paise)},
                   {"iamt", paiseToRupees(row.figures.igst_paise)}};
    if (!inter_state_only) {
      detail["camt"] = paiseToRupees(row.figures.cgst_paise);
      detail["samt"] = paiseToRupees(row.figures.sgst_paise);
    }
    detail["csamt"] = paiseToRupees(row.figures.cess_paise);
    // The offline tool numbers a rate row by its rate: 18 % is 1801.
    rows.push_back({{"num", row.gst_rate_centi + 1}, {"itm_det", detail}});
  }
  return rows;
}

// SEZ supplies split on whether any IGST was charged (SEWP with tax, SEWOP without), deemed
// exports are DE, and every other supply type is regular R.
std::string invoiceTypeOf(const ReturnDocument& document) {
  switch (supplyTypeOf(document)) {
    case SupplyType::Sez: return igstOf(document) > 0 ? "SEWP" : "SEWOP";
    case SupplyType::Deemed: return "DE";
    default: return "R";
  }
}

// Uppercasing before grouping makes GSTINs that differ only in letter case land in one ctin group.
std::string upperGstin(const ReturnDocument& document) {
  std::string gstin = document.gstin;
  for (auto& c : gstin) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return gstin;
}

// Registered recipients' documents grouped by their GSTIN (b2b, cdnr).
json byRecipient(const std::vector<const ReturnDocument*>& documents, const FileHeader& header, bool notes) {
  // The std::map keyed by GSTIN keeps the ctin groups sorted. operator[] inserts a null json the
  // first time a key is seen, which is turned into an array before the first push.
  std::map<std::string, json> groups;
  for (const auto* document : documents) {
    json entry;
    if (notes) {
      // Notes are written with positive amounts; the note type carries
      // the sign.
      entry = {{"ntty", "C"}, {"nt_num", document->vch_no}, {"nt_dt", portalDate(document->date)}};
    } else {
      entry = {{"inum", document->vch_no}, {"idt", portalDate(document->date)}};
    }
    // val is the document's stored total with no sign applied, for invoices and notes alike.
    entry["val"] = paiseToRupees(document->total_paise);
    entry["pos"] = placeOfSupplyOf(*document, header.home_state);
    entry["rchrg"] = anyReverseCharge(*document) ? "Y" : "N";
    entry["inv_typ"] = invoiceTypeOf(*document);
    entry["itms"] = nestedRateRows(*document, false);
    auto& list = groups[upperGstin(*document)];
    if (list.is_null()) list = json::array();
    list.push_back(std::move(entry));
  }
  json out = json::array();
  // Both sections share this helper; only the inner key changes, inv for invoices and nt for
  // notes.
  for (auto& [ctin, list] : groups) out.push_back({{"ctin", ctin}, {notes ? "nt" : "inv", std::move(list)}});
  return out;
}

// Large B2C invoices are grouped by place of supply, each with IGST-only rate rows; the map keeps
// the pos groups in sorted order.
json b2clSection(const std::vector<const ReturnDocument*>& documents, const FileHeader& header) {
  std::map<std::string, json> groups;
  for (const auto* document : documents) {
    auto& list = groups[placeOfSupplyOf(*document, header.home_state)];
    if (list.is_null()) list = json::array();
    list.push_back({{"inum", document->vch_no},
                    {"idt", portalDate(document->date)},
                    {"val", paiseToRupees(document->total_paise)},
                    {"itms", nestedRateRows(*document, true)}});
  }
  json out = json::array();
  for (auto& [pos, list] : groups) out.push_back({{"pos", pos}, {"inv", std::move(list)}});
  return out;
}

json expSection(const std::vector<const ReturnDocument*>& documents) {
  std::map<std::string, json> groups;
  for (const auto* document : documents) {
    json items = json::array();
    // Export rows are flat in the portal's file (no num/itm_det).
    for (const auto& row : rateRowsOf(*document)) {
      items.push_back({{"txval", paiseToRupees(row.figures.taxable_paise)},
                       {"rt", portalRate(row.gst_rate_centi)},
                       {"iamt", paiseToRupees(row.figures.igst_paise)},
                       {"csamt", paiseToRupees(row.figures.cess_paise)}});
    }
    // Any positive IGST on the document puts it under WPAY; zero or less puts it under WOPAY. The
    // map then lists WOPAY after WPAY in key order.
    auto& list = groups[igstOf(*document) > 0 ? "WPAY" : "WOPAY"];
    if (list.is_null()) list = json::array();
    list.push_back({{"inum", document->vch_no},
                    {"idt", portalDate(document->date)},
                    {"val", paiseToRupees(document->total_paise)},
                    {"itms", std::move(items)}});
  }
  json out = json::array();
  for (auto& [type, list] : groups) out.push_back({{"exp_typ", type}, {"inv", std::move(list)}});
  return out;
}

// Notes to unregistered parties stay one flat list with no grouping. An export note is typed EXPWP
// or EXPWOP by its IGST, and every other note is typed B2CL.
json cdnurSection(const std::vector<const ReturnDocument*>& documents, const FileHeader& header) {
  json out = json::array();
  for (const auto* document : documents) {
    const bool exported = supplyTypeOf(*document) == SupplyType::Export;
    json entry = {{"typ", exported ? (igstOf(*document) > 0 ? "EXPWP" : "EXPWOP") : "B2CL"},
                  {"ntty", "C"},
                  {"nt_num", document->vch_no},
                  {"nt_dt", portalDate(document->date)},
                  {"val", paiseToRupees(document->total_paise)}};
    // Only non-export notes get a place of supply.
    if (!exported) entry["pos"] = placeOfSupplyOf(*document, header.home_state);
    entry["itms"] = nestedRateRows(*document, true);
    out.push_back(std::move(entry));
  }
  return out;
}

json b2csSection(const std::map<B2csKey, TaxFigures>& rows) {
  json out = json::array();
  for (const auto& [key, figures] : rows) {
    // Rows whose figures are zero are skipped, so a key whose sums cancel out writes nothing.
    if (figures.isZero()) continue;
    // Every row is written with type OE and all five heads, whether inter-state or intra-state.
    out.push_back({{"sply_ty", key.inter_state ? "INTER" : "INTRA"},
                   {"pos", key.place_of_supply},
                   {"typ", "OE"},
                   {"rt", portalRate(key.gst_rate_centi)},
                   {"txval", paiseToRupees(figures.taxable_paise)},
                   {"iamt", paiseToRupees(figures.igst_paise)},
                   {"camt", paiseToRupees(figures.cgst_paise)},
                   {"samt", paiseToRupees(figures.sgst_paise)},
                   {"csamt", paiseToRupees(figures.cess_paise)}});
  }
  return out;
}

// One row of nil-rated, exempt and non-GST values under the given supply type code.
json nilRowJson(const char* supply, const NilRow& row) {
  return {{"sply_ty", supply},
          {"nil_amt", paiseToRupees(row.nil_paise)},
          {"expt_amt", paiseToRupees(row.exempt_paise)},
          {"ngsup_amt", paiseToRupees(row.non_gst_paise)}};
}

// Serves the GSTR-1 HSN tables (with_number true) and GSTR-9 tables 17 and 18 (false). The two
// forms differ only in num, which GSTR-1 numbers from 1, and the concession flag that only the
// GSTR-9 form carries.
json hsnRows(const std::vector<HsnRow>& rows, bool with_number) {
  json out = json::array();
  int number = 0;
  for (const auto& row : rows) {
    json entry;
    if (with_number) entry["num"] = ++number;
    entry["hsn_sc"] = row.key.hsn_code;
    // The limit is counted in UTF-8 characters, not bytes.
    entry["desc"] = cutToCharacters(row.description, 30);
    entry["uqc"] = row.key.uqc;
    // Quantity is rounded to two decimals here, unlike hsnLineJson, which writes the full
    // thousandths.
    entry["qty"] = portalQuantity(row.qty_milli);
    if (!with_number) entry["isconcesstional"] = "N";  // GSTR-9 spells it so
    entry["rt"] = portalRate(row.key.gst_rate_centi);
    entry["txval"] = paiseToRupees(row.figures.taxable_paise);
    entry["iamt"] = paiseToRupees(row.figures.igst_paise);
    entry["camt"] = paiseToRupees(row.figures.cgst_paise);
    entry["samt"] = paiseToRupees(row.figures.sgst_paise);
    entry["csamt"] = paiseToRupees(row.figures.cess_paise);
    out.push_back(std::move(entry));
  }
  return out;
}

// Series are grouped by nature. num restarts at 1 within each nature because it counts that
// nature's own array. net_issue is total minus cancelled, so 50 issued with 2 cancelled gives 48.
json docIssueSection(const std::vector<DocumentSeries>& series) {
  std::map<int, json> by_nature;
  for (const auto& row : series) {
    auto& docs = by_nature[row.nature];
    if (docs.is_null()) docs = json::array();
    docs.push_back({{"num", static_cast<int>(docs.size()) + 1},
                    {"from", row.first_no},
                    {"to", row.last_no},
                    {"totnum", row.total},
                    {"cancel", row.cancelled},
                    {"net_issue", row.total - row.cancelled}});
  }
  json details = json::array();
  // The int-keyed map lists natures in ascending numeric order.
  for (auto& [nature, docs] : by_nature) details.push_back({{"doc_num", nature}, {"docs", std::move(docs)}});
  return {{"doc_det", std::move(details)}};
}

// --- figure objects of GSTR-3B and GSTR-9 --------------------------------------

json fiveHeads(const TaxFigures& f) {
  // Taxable value plus all four tax heads.
  return {{"txval", paiseToRupees(f.taxable_paise)}, {"iamt", paiseToRupees(f.igst_paise)}, {"camt", paiseToRupees(f.cgst_paise)},
          {"samt", paiseToRupees(f.sgst_paise)},     {"csamt", paiseToRupees(f.cess_paise)}};
}
// Leaves out camt and samt; used for zero-rated, export and SEZ figures.
json igstHeads(const TaxFigures& f) {
  return {{"txval", paiseToRupees(f.taxable_paise)}, {"iamt", paiseToRupees(f.igst_paise)}, {"csamt", paiseToRupees(f.cess_paise)}};
}
// The four tax heads without the taxable value.
json taxHeads(const TaxFigures& f) {
  return {{"iamt", paiseToRupees(f.igst_paise)}, {"camt", paiseToRupees(f.cgst_paise)}, {"samt", paiseToRupees(f.sgst_paise)},
          {"csamt", paiseToRupees(f.cess_paise)}};
}
// Adds the ty label carried by each ITC row.
json typedTaxHeads(const char* type, const TaxFigures& f) {
  json row = taxHeads(f);
  row["ty"] = type;
  return row;
}
json valueOnly(std::int64_t paise) { return {{"txval", paiseToRupees(paise)}}; }
// Always writes three rows, ip, cg and is, in that order, each labelled under the key the caller
// names. Only ip receives the given figures; the other two are zero.
json inputKinds(const char* key, const TaxFigures& inputs) {
  json rows = json::array();
  for (const char* kind : {"ip", "cg", "is"}) {
    json row = taxHeads(std::string(kind) == "ip" ? inputs : TaxFigures{});
    row[key] = kind;
    rows.push_back(std::move(row));
  }
  return rows;
}

// a is taken by value, so the caller's figures are untouched. Each of the five fields is
// subtracted on its own with no clamping, so results can be negative: subtracting credit notes
// from empty figures gives their negation.
TaxFigures minus(TaxFigures a, const TaxFigures& b) {
  a.taxable_paise -= b.taxable_paise;
  a.igst_paise -= b.igst_paise;
  a.cgst_paise -= b.cgst_paise;
  a.sgst_paise -= b.sgst_paise;
  a.cess_paise -= b.cess_paise;
  return a;
}

// Cash is whatever credit did not cover. Payable 100000 paise with 60000 by credit writes txpyble
// 1000.0, txpaid_cash 400.0 and 600.0 under credit_key, while the other credit columns stay 0. A
// null credit_key leaves all four credit columns at zero.
json taxPaidRow(std::int64_t payable, std::int64_t by_credit, const char* credit_key) {
  json row = {{"txpyble", paiseToRupees(payable)},
              {"txpaid_cash", paiseToRupees(payable - by_credit)},
              {"tax_paid_itc_iamt", 0.0},
              {"tax_paid_itc_camt", 0.0},
              {"tax_paid_itc_samt", 0.0},
              {"tax_paid_itc_csamt", 0.0}};
  if (credit_key) row[credit_key] = paiseToRupees(by_credit);
  return row;
}

}  // namespace

// ISO YYYY-MM-DD becomes DD-MM-YYYY by slicing fixed positions. Anything shorter than ten
// characters is passed through unchanged, and the layout of longer strings is not checked.
std::string portalDate(std::string_view iso_date) {
  if (iso_date.size() < 10) return std::string(iso_date);
  return std::string(iso_date.substr(8, 2)) + "-" + std::string(iso_date.substr(5, 2)) + "-" +
         std::string(iso_date.substr(0, 4));
}

// Centi-percent to percent: 1800 gives 18.0 and 250 gives 2.5.
double portalRate(std::int64_t gst_rate_centi) { return static_cast<double>(gst_rate_centi) / 100.0; }

// Thousandths are divided by 10 with half-away-from-zero rounding, leaving hundredths. So 1235
// becomes 124, written as 1.24; 1234 gives 1.23; and -1235 gives -1.24.
double portalQuantity(std::int64_t qty_milli) {
  return static_cast<double>(divideRoundingHalfAwayFromZero(qty_milli, 10)) / 100.0;
}

// The tax amounts come from documentFigures, so they are signed sums of the lines, while
// total_amount is the stored total times the same sign.
json outwardDocumentJson(const ReturnDocument& document, std::string_view home_state) {
  const int sign = signOf(document);
  const auto figures = documentFigures(document);
  json items = json::array();
  for (const auto& line : document.lines) items.push_back(lineJson(line, sign));
  // gst_number and gstin carry the same value, and country falls back to India when empty.
  return {{"unique_id", "VCH-" + std::to_string(document.voucher_id)},
          {"voucher_id", document.voucher_id},
          {"vch_type", document.type_name},
          {"base_type", document.base_type},
          {"vch_no", document.vch_no},
          {"vch_date", document.date},
          {"party_name", document.party_name},
          {"gst_number", document.gstin},
          {"gstin", document.gstin},
          {"registration_type", document.registration_type},
          {"state", document.state},
          {"country", document.country.empty() ? std::string("India") : document.country},
          {"place_of_supply", placeOfSupplyOf(document, home_state)},
          {"supply_type", std::string(supplyTypeName(supplyTypeOf(document)))},
          {"eway_bill_no", document.eway_bill_no},
          {"total_amount", paiseToRupees(sign * document.total_paise)},
          {"taxable_amount", paiseToRupees(figures.taxable_paise)},
          {"igst", paiseToRupees(figures.igst_paise)},
          {"cgst", paiseToRupees(figures.cgst_paise)},
          {"sgst", paiseToRupees(figures.sgst_paise)},
          {"cess", paiseToRupees(figures.cess_paise)},
          {"items", std::move(items)}};
}

// Builds on the outward record and adds purchase fields. The items line up with document.lines by
// index because outwardDocumentJson appends one item per line in order.
json inwardDocumentJson(const ReturnDocument& document, std::string_view home_state) {
  auto out = outwardDocumentJson(document, home_state);
  for (std::size_t i = 0; i < document.lines.size(); ++i) out["items"][i]["is_rcm"] = document.lines[i].is_rcm ? 1 : 0;
  // Set to 1 when any line is reverse charge.
  out["is_rcm"] = anyReverseCharge(document) ? 1 : 0;
  out["purchase_date"] = document.date;
  // The supplier's own number and date, which the portal's 2A/2B list by;
  // our voucher number stays in vch_no beside them.
  out["supplier_invoice_no"] = document.supplier_invoice_no;
  out["supplier_invoice_date"] = document.supplier_invoice_date;
  // supplier_name repeats party_name.
  out["supplier_name"] = document.party_name;
  return out;
}

// Runs the GSTR-3B build, then setOffCredit against its liability and net credit. Each block lists
// IGST, CGST, SGST and cess in rupees.
json gstr3bSetOffJson(const std::vector<ReturnDocument>& documents, std::string_view home_state) {
  const auto r = buildGstr3b(documents, home_state);
  const auto set_off = setOffCredit(r.liability, r.itc_net);
  const auto heads = [](const TaxFigures& f) {
    return json{{"igst", paiseToRupees(f.igst_paise)},
                {"cgst", paiseToRupees(f.cgst_paise)},
                {"sgst", paiseToRupees(f.sgst_paise)},
                {"cess", paiseToRupees(f.cess_paise)}};
  };
  // By the credit's head, then the liability's head it paid.
  const json used = {
      {"igst",
       {{"igst", paiseToRupees(set_off.igst_on_igst)},
        {"cgst", paiseToRupees(set_off.igst_on_cgst)},
        {"sgst", paiseToRupees(set_off.igst_on_sgst)}}},
      {"cgst", {{"cgst", paiseToRupees(set_off.cgst_on_cgst)}, {"igst", paiseToRupees(set_off.cgst_on_igst)}}},
      {"sgst", {{"sgst", paiseToRupees(set_off.sgst_on_sgst)}, {"igst", paiseToRupees(set_off.sgst_on_igst)}}},
      {"cess", {{"cess", paiseToRupees(set_off.cess_on_cess)}}}};
  // liability comes from the set-off result, credit from the 3B build's net ITC, and cash and
  // credit_left are what the set-off leaves.
  return {{"liability", heads(set_off.liability)},
          {"credit", heads(r.itc_net)},
          {"credit_used", used},
          {"cash", heads(set_off.cash)},
          {"credit_left", heads(set_off.credit_left)}};
}

// total_value is the taxable value plus the row's taxPaise().
json hsnLineJson(const HsnRow& row) {
  return {{"hsn_code", row.key.hsn_code},
          {"description", row.description},
          {"uqc", row.key.uqc},
          {"qty", static_cast<double>(row.qty_milli) / 1000.0},
          {"gst_rate", portalRate(row.key.gst_rate_centi)},
          {"taxable_value", paiseToRupees(row.figures.taxable_paise)},
          {"igst", paiseToRupees(row.figures.igst_paise)},
          {"cgst", paiseToRupees(row.figures.cgst_paise)},
          {"sgst", paiseToRupees(row.figures.sgst_paise)},
          {"cess", paiseToRupees(row.figures.cess_paise)},
          {"total_value", paiseToRupees(row.figures.taxable_paise + row.figures.taxPaise())}};
}

// Builds the GSTR-1 summary once and adds sections in the portal's order. With iff set, only b2b
// and cdnr are written.
json gstr1File(const std::vector<ReturnDocument>& documents, const FileHeader& header, bool iff) {
  const auto gstr1 = buildGstr1(documents, header.home_state);
  // fp is derived from the period's end date.
  json file = {{"gstin", header.gstin},
               {"fp", returnPeriodOf(header.to_date)},
               {"version", "GST3.2.1"},
               {"hash", "hash"}};
  if (!gstr1.b2b.empty()) file["b2b"] = byRecipient(gstr1.b2b, header, false);
  if (!iff) {
    if (!gstr1.b2cl.empty()) file["b2cl"] = b2clSection(gstr1.b2cl, header);
    if (auto rows = b2csSection(gstr1.b2cs); !rows.empty()) file["b2cs"] = std::move(rows);
    if (!gstr1.exp.empty()) file["exp"] = expSection(gstr1.exp);
  }
  if (!gstr1.cdnr.empty()) file["cdnr"] = byRecipient(gstr1.cdnr, header, true);
  // IFF files end here, without cdnur, nil, HSN or document-issue sections.
  if (iff) return file;
  if (!gstr1.cdnur.empty()) file["cdnur"] = cdnurSection(gstr1.cdnur, header);
  if (gstr1.nil.any) {
    // All four rows are written whenever there is any such supply.
    file["nil"] = {{"inv", json::array({nilRowJson("INTRB2B", gstr1.nil.inter_b2b),
                                        nilRowJson("INTRAB2B", gstr1.nil.intra_b2b),
                                        nilRowJson("INTRB2C", gstr1.nil.inter_b2c),
                                        nilRowJson("INTRAB2C", gstr1.nil.intra_b2c)})}};
  }
  // hsnSplitByRecipient decides from the period's end date which HSN shape to write. The split
  // form calls hsnSummary twice with a flag; the other form calls it once.
  if (hsnSplitByRecipient(header.to_date)) {
    // From the May 2025 period the HSN table is split into supplies to
    // registered persons and the rest.
    json hsn = json::object();
    if (auto rows = hsnRows(hsnSummary(documents, true), true); !rows.empty()) hsn["hsn_b2b"] = std::move(rows);
    if (auto rows = hsnRows(hsnSummary(documents, false), true); !rows.empty()) hsn["hsn_b2c"] = std::move(rows);
    // hsn is attached only when at least one of the two tables has rows.
    if (!hsn.empty()) file["hsn"] = std::move(hsn);
  } else if (auto rows = hsnRows(hsnSummary(documents), true); !rows.empty()) {
    file["hsn"] = {{"data", std::move(rows)}};
  }
  // doc_issue appears only when documentsIssued finds at least one series.
  if (const auto series = documentsIssued(documents); !series.empty()) file["doc_issue"] = docIssueSection(series);
  return file;
}

// Always returns the full shape. Tables with no source figures here (e-commerce, composition and
// UIN rows, reversals, ineligible credit, interest and late fee) are written as zeros or empty
// arrays.
json gstr3bFile(const std::vector<ReturnDocument>& documents, const FileHeader& header) {
  const auto r = buildGstr3b(documents, header.home_state);
  json unregistered = json::array();
  // Each unregistered inter-state row carries only pos, taxable value and IGST.
  for (const auto& row : r.unregistered_inter_state) {
    unregistered.push_back(
        {{"pos", row.place_of_supply}, {"txval", paiseToRupees(row.taxable_paise)}, {"iamt", paiseToRupees(row.igst_paise)}});
  }
  // Default-constructed figures serve as the zero row throughout.
  const TaxFigures none;
  // The credit rows keep the portal's fixed order: imports of goods, of
  // services, reverse charge, input service distributor, all other.
  return {
      {"gstin", header.gstin},
      {"ret_period", returnPeriodOf(header.to_date)},
      {"sup_details",
       {{"osup_det", fiveHeads(r.outward_taxable)},
        {"osup_zero", igstHeads(r.outward_zero)},
        {"osup_nil_exmp", valueOnly(r.outward_nil_exempt_paise)},
        {"isup_rev", fiveHeads(r.inward_reverse_charge)},
        {"osup_nongst", valueOnly(r.outward_non_gst_paise)}}},
      {"eco_dtls", {{"eco_sup", fiveHeads(none)}, {"eco_reg_sup", valueOnly(0)}}},
      {"inter_sup",
       {{"unreg_details", std::move(unregistered)}, {"comp_details", json::array()}, {"uin_details", json::array()}}},
      {"itc_elg",
       {{"itc_avl", json::array({typedTaxHeads("IMPG", none), typedTaxHeads("IMPS", none),
                                 typedTaxHeads("ISRC", r.itc_reverse_charge), typedTaxHeads("ISD", none),
                                 typedTaxHeads("OTH", r.itc_other)})},
        {"itc_rev", json::array({typedTaxHeads("RUL", none), typedTaxHeads("OTH", none)})},
        {"itc_net", taxHeads(r.itc_net)},
        {"itc_inelg", json::array({typedTaxHeads("RUL", none), typedTaxHeads("OTH", none)})}}},
      {"inward_sup",
       {{"isup_details",
         json::array({{{"ty", "GST"},
                       {"inter", paiseToRupees(r.inward_exempt_inter_paise)},
                       {"intra", paiseToRupees(r.inward_exempt_intra_paise)}},
                      {{"ty", "NONGST"},
                       {"inter", paiseToRupees(r.inward_non_gst_inter_paise)},
                       {"intra", paiseToRupees(r.inward_non_gst_intra_paise)}}})}}},
      {"intr_ltfee",
       {{"intr_details", taxHeads(none)}, {"ltfee_details", {{"camt", 0.0}, {"samt", 0.0}}}}},
  };
}

// Builds both the GSTR-9 and the GSTR-3B summaries over the same documents; the 3B build feeds
// only the itc_3b credit and the difference in table 6.
json gstr9File(const std::vector<ReturnDocument>& documents, const FileHeader& header) {
  const auto r = buildGstr9(documents, header.home_state);
  const auto gstr3b = buildGstr3b(documents, header.home_state);
  const TaxFigures none;

  // Table 4: supplies with tax. The adjustments (M) are the debit notes
  // and amendments up less the credit notes and amendments down.
  TaxFigures with_tax = r.b2c;
  // Adds the five other taxed parts to the B2C figures, so with_tax is the A-to-G subtotal, inward
  // reverse charge included.
  for (const auto* part : {&r.b2b, &r.exports_with_tax, &r.sez_with_tax, &r.deemed, &r.inward_reverse_charge}) {
    with_tax += *part;
  }
  // Only credit notes feed the adjustments, negated. Credit notes of 500 paise taxable give -500,
  // and a with_tax taxable of 10000 then gives a table4_total of 9500.
  const TaxFigures adjustments = minus(none, r.credit_notes);
  TaxFigures table4_total = with_tax;
  table4_total += adjustments;
  json table4 = {{"b2c", fiveHeads(r.b2c)},
                 {"b2b", fiveHeads(r.b2b)},
                 {"exp", igstHeads(r.exports_with_tax)},
                 {"sez", igstHeads(r.sez_with_tax)},
                 {"deemed", fiveHeads(r.deemed)},
                 {"at", fiveHeads(none)},
                 {"rchrg", fiveHeads(r.inward_reverse_charge)},
                 {"sub_totalAG", fiveHeads(with_tax)},
                 {"cr_nt", fiveHeads(r.credit_notes)},
                 {"dr_nt", fiveHeads(none)},
                 {"amd_pos", fiveHeads(none)},
                 {"amd_neg", fiveHeads(none)},
                 {"sub_totalIL", fiveHeads(adjustments)},
                 {"sup_adv", fiveHeads(table4_total)}};

  // Table 5: supplies without tax (values only).
  const std::int64_t without_tax = r.exports_without_tax_paise + r.sez_without_tax_paise + r.exempt_paise +
                                   r.nil_paise + r.non_gst_paise;
  // Table 5 follows the same pattern on values alone, with credit notes without tax subtracted.
  const std::int64_t adjustments5 = -r.credit_notes_without_tax_paise;
  // not_payable feeds both tover_tax_np and the total turnover below.
  const std::int64_t not_payable = without_tax + adjustments5;
  json table5 = {{"zero_rtd", valueOnly(r.exports_without_tax_paise)},
                 {"sez", valueOnly(r.sez_without_tax_paise)},
                 {"rchrg", valueOnly(0)},
                 {"exmt", valueOnly(r.exempt_paise)},
                 {"nil", valueOnly(r.nil_paise)},
                 {"non_gst", valueOnly(r.non_gst_paise)},
                 {"sub_totalAF", valueOnly(without_tax)},
                 {"cr_nt", valueOnly(r.credit_notes_without_tax_paise)},
                 {"dr_nt", valueOnly(0)},
                 {"amd_pos", valueOnly(0)},
                 {"amd_neg", valueOnly(0)},
                 {"sub_totalHK", valueOnly(adjustments5)},
                 {"tover_tax_np", valueOnly(not_payable)},
                 // Total turnover: supplies with tax, without tax, less the
                 // inward reverse-charge supplies counted in table 4.
                 {"total_tover",
                  valueOnly(table4_total.taxable_paise + not_payable - r.inward_reverse_charge.taxable_paise)}};

  // Table 6: credit availed.
  TaxFigures availed = r.itc_ordinary;
  // availed sums ordinary credit and both reverse-charge kinds.
  availed += r.itc_rcm_unregistered;
  availed += r.itc_rcm_registered;
  // Taxable value is cleared on both sides, since table 6 writes only tax heads.
  availed.taxable_paise = 0;
  TaxFigures as_in_3b = gstr3b.itc_net;
  as_in_3b.taxable_paise = 0;
  // difference is availed less the 3B credit, head by head, and may be negative.
  json table6 = {{"itc_3b", taxHeads(as_in_3b)},
                 {"supp_non_rchrg", inputKinds("itc_typ", r.itc_ordinary)},
                 {"supp_rchrg_unreg", inputKinds("itc_typ", r.itc_rcm_unregistered)},
                 {"supp_rchrg_reg", inputKinds("itc_typ", r.itc_rcm_registered)},
                 {"iog", json::array({{{"itc_typ", "ip"}, {"iamt", 0.0}, {"csamt", 0.0}},
                                      {{"itc_typ", "cg"}, {"iamt", 0.0}, {"csamt", 0.0}}})},
                 {"ios", {{"iamt", 0.0}, {"csamt", 0.0}}},
                 {"isd", taxHeads(none)},
                 {"itc_clmd", taxHeads(none)},
                 {"sub_totalBH", taxHeads(availed)},
                 {"difference", taxHeads(minus(availed, as_in_3b))},
                 {"tran1", {{"camt", 0.0}, {"samt", 0.0}}},
                 {"tran2", {{"camt", 0.0}, {"samt", 0.0}}},
                 {"other", taxHeads(none)},
                 {"sub_totalKM", taxHeads(none)},
                 {"total_itc_availed", taxHeads(availed)}};

  // Table 9: each head's liability, paid from the same head's credit first.
  json table9 = {{"iamt", taxPaidRow(r.liability.igst_paise, r.paid_by_credit.igst_paise, "tax_paid_itc_iamt")},
                 {"camt", taxPaidRow(r.liability.cgst_paise, r.paid_by_credit.cgst_paise, "tax_paid_itc_camt")},
                 {"samt", taxPaidRow(r.liability.sgst_paise, r.paid_by_credit.sgst_paise, "tax_paid_itc_samt")},
                 {"csamt", taxPaidRow(r.liability.cess_paise, r.paid_by_credit.cess_paise, "tax_paid_itc_csamt")},
                 {"intr", taxPaidRow(0, 0, nullptr)},
                 {"fee", taxPaidRow(0, 0, nullptr)},
                 {"pen", taxPaidRow(0, 0, nullptr)},
                 {"other", taxPaidRow(0, 0, nullptr)}};

  // fp is the annual period taken from the start date, whereas the GSTR-1 and GSTR-3B files use
  // the end date.
  return {{"gstin", header.gstin},
          {"fp", annualPeriodOf(header.from_date)},
          {"table4", std::move(table4)},
          {"table5", std::move(table5)},
          {"table6", std::move(table6)},
          {"table9", std::move(table9)},
          {"table17", {{"items", hsnRows(r.outward_hsn, false)}}},
          {"table18", {{"items", hsnRows(r.inward_hsn, false)}}}};
}

}  // namespace tavrello::domain::gst
