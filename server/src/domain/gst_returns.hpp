#pragma once

// GST returns from the trading documents of a period: which table of the
// return each document and line belongs to, and the figures of GSTR-1,
// GSTR-3B and GSTR-9. Pure rules on paise; the portal files are written by
// gst_returns_json.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrello::domain::gst {

enum class Taxability { Taxable, NilRated, Exempt, NonGst };

// What a line's item or ledger says ("Taxable", "Nil Rate", "Exempt",
// "Non-GST"; anything else is Taxable), and the name it is shown with.
Taxability taxabilityOfText(std::string_view text);
std::string_view taxabilityName(Taxability taxability);

struct ReturnLine {
  std::string name;
  std::string description;
  std::string hsn_code;
  std::string uqc;  // the item's unit quantity code as stored ("NOS-NUMBERS"), may be empty
  std::int64_t qty_milli = 0;
  std::int64_t rate_centipaise = 0;
  std::int64_t gst_rate_centi = 0;  // 1800 = 18 %
  // As stored, positive for every document kind; the document's sign
  // says whether it adds or takes away.
  std::int64_t taxable_paise = 0;
  std::int64_t cgst_paise = 0;
  std::int64_t sgst_paise = 0;
  std::int64_t igst_paise = 0;
  std::int64_t cess_paise = 0;
  bool is_rcm = false;
  Taxability taxability = Taxability::Taxable;

  std::int64_t taxPaise() const { return cgst_paise + sgst_paise + igst_paise + cess_paise; }
};

// A line carries nothing when all its figures are zero (an untaxed
// charge spread over the goods keeps its own line at taxable value 0).
bool isEmptyLine(const ReturnLine& line);

enum class SupplyType { B2B, Sez, Deemed, Export, B2C };
std::string_view supplyTypeName(SupplyType type);

// Nil, exempt and non-GST supplies go to the nil table rather than the
// rate-wise tables; a taxable line at rate 0 is a nil-rated supply, except
// in an export or a supply to an SEZ unit, where it is zero-rated.
bool isNilTableLine(const ReturnLine& line, SupplyType supply);
// Which nil table column a line belongs to (for isNilTableLine lines).
Taxability nilColumnOf(const ReturnLine& line);

struct ReturnDocument {
  std::int64_t voucher_id = 0;
  std::string type_name;  // the voucher type as the user named it
  std::string base_type;  // Sales, Credit Note, Rejection In, Purchase, Debit Note, Rejection Out
  std::string vch_no;
  std::string date;  // YYYY-MM-DD
  bool cancelled = false;
  std::string party_name;
  std::string gstin;
  std::string registration_type;
  std::string state;
  std::string country;
  std::string place_of_supply;  // two-digit code as stored (may be empty)
  std::string eway_bill_no;
  std::string supplier_invoice_no;    // the supplier's own bill number (purchases)
  std::string supplier_invoice_date;  // and its date, YYYY-MM-DD; empty when not entered
  std::int64_t total_paise = 0;     // as stored, positive
  std::vector<ReturnLine> lines;
};

// Registered: a GSTIN of at least 15 characters that is not "URD".
bool isRegistered(std::string_view gstin);

// From the party: "Regular - SEZ" is SEZ; "Regular-Deemed Exporter" and
// "Regular-Exports (EOU)" are deemed exports; a country other than India,
// or the place of supply 96 (other countries), is an export; a registered
// GSTIN otherwise is B2B; everyone else B2C.
SupplyType supplyTypeOf(const ReturnDocument& document);

// Sales side (outward supplies) or purchase side, and whether the document
// is a return (credit note, rejection, debit note), which reduces.
bool isOutwardBase(std::string_view base_type);
bool isInwardBase(std::string_view base_type);
bool isReturnBase(std::string_view base_type);
// +1 for invoices, -1 for returns.
int signOf(const ReturnDocument& document);
// The IGST of the document's lines: whether an export or SEZ supply was
// made with payment of tax.
std::int64_t igstOf(const ReturnDocument& document);

// The place of supply of a document: the stored code, else the party's
// GSTIN or state, else the home state.
std::string placeOfSupplyOf(const ReturnDocument& document, std::string_view home_state);

// Interstate unless the place of supply is the home state; supplies to SEZ
// units and exports are interstate wherever they go.
bool isInterState(const ReturnDocument& document, std::string_view home_state);

// The B2C large threshold on the invoice value in force on `date`: above
// 2,50,000 rupees for invoices dated up to 31 July 2024, above 1,00,000
// from 1 August 2024. The value at the limit is still small.
std::int64_t b2clLimitPaise(std::string_view date);

enum class Section { B2B, B2CL, B2CS, Exp, Cdnr, Cdnur, Nil };
std::string_view sectionName(Section section);

// Where an outward document goes in GSTR-1 (its taxable lines; nil-table
// lines go to the nil table whatever the document). Credit notes of
// registered parties are CDNR; of exports and of interstate B2C supplies
// above the limit CDNUR; other B2C credit notes reduce the B2CS rows.
Section sectionOf(const ReturnDocument& document, std::string_view home_state);

// Figures of one tax head set: taxable value and each tax.
struct TaxFigures {
  std::int64_t taxable_paise = 0;
  std::int64_t igst_paise = 0;
  std::int64_t cgst_paise = 0;
  std::int64_t sgst_paise = 0;
  std::int64_t cess_paise = 0;

  void add(const ReturnLine& line, int sign);
  TaxFigures& operator+=(const TaxFigures& other);
  std::int64_t taxPaise() const { return igst_paise + cgst_paise + sgst_paise + cess_paise; }
  bool isZero() const { return taxable_paise == 0 && taxPaise() == 0; }
};

// One rate row of a document: the taxable lines at one rate, summed.
struct RateRow {
  std::int64_t gst_rate_centi = 0;
  TaxFigures figures;  // positive as stored
};
// The taxable (not nil-table) lines of a document by rate, ascending.
std::vector<RateRow> rateRowsOf(const ReturnDocument& document);

struct B2csKey {
  bool inter_state = false;
  std::string place_of_supply;
  std::int64_t gst_rate_centi = 0;
  auto operator<=>(const B2csKey&) const = default;
};

// Nil table rows by supply kind.
struct NilRow {
  std::int64_t nil_paise = 0;
  std::int64_t exempt_paise = 0;
  std::int64_t non_gst_paise = 0;
};
struct NilTable {
  NilRow inter_b2b, intra_b2b, inter_b2c, intra_b2c;
  bool any = false;  // any nil, exempt or non-GST line at all
};

struct HsnKey {
  std::string hsn_code;
  std::string uqc;  // the code alone ("NOS"; "NA" for services)
  std::int64_t gst_rate_centi = 0;
  auto operator<=>(const HsnKey&) const = default;
};
struct HsnRow {
  HsnKey key;
  std::string description;
  std::int64_t qty_milli = 0;  // signed: returns reduce
  TaxFigures figures;          // signed
};

// The code part of a stored UQC ("NOS-NUMBERS" -> "NOS"); services
// (HSN/SAC beginning with 99) report "NA"; a line without one "OTH".
std::string uqcCodeOf(const ReturnLine& line);

// Outward lines (every taxability) grouped by HSN, UQC and rate; returns
// reduce. `registered`: nullopt for all parties, true for supplies to
// registered persons (B2B, SEZ, deemed exports) only, false for the rest.
std::vector<HsnRow> hsnSummary(const std::vector<ReturnDocument>& documents,
                               std::optional<bool> registered = std::nullopt);
// The same of the inward (purchase side) documents.
std::vector<HsnRow> inwardHsnSummary(const std::vector<ReturnDocument>& documents);

// One number series of the documents issued.
struct DocumentSeries {
  int nature = 1;  // 1 invoices for outward supply, 5 credit notes
  std::string type_name;
  std::string first_no;
  std::string last_no;
  std::int64_t total = 0;
  std::int64_t cancelled = 0;
};
// Per voucher type of the sales side (cancelled documents included): the
// lowest and highest number, how many, how many cancelled. Numbers compare
// by their text with digit runs taken as numbers ("S-9" before "S-10").
std::vector<DocumentSeries> documentsIssued(const std::vector<ReturnDocument>& documents);
bool naturalLess(std::string_view a, std::string_view b);

// GSTR-1 in figures: documents by section (counted documents, not
// cancelled), B2CS rows, nil table, HSN.
struct Gstr1 {
  std::vector<const ReturnDocument*> b2b, b2cl, exp, cdnr, cdnur;
  std::map<B2csKey, TaxFigures> b2cs;  // signed: B2C credit notes reduce
  NilTable nil;
  // Output tax of the return over every section (signed): what the output
  // tax ledgers hold from these documents.
  TaxFigures output_total;
};
Gstr1 buildGstr1(const std::vector<ReturnDocument>& documents, std::string_view home_state);

// GSTR-3B figures.
struct InterStateRow {
  std::string place_of_supply;
  std::int64_t taxable_paise = 0;
  std::int64_t igst_paise = 0;
};
struct Gstr3b {
  TaxFigures outward_taxable;    // 3.1(a)
  TaxFigures outward_zero;       // 3.1(b): exports and SEZ
  std::int64_t outward_nil_exempt_paise = 0;  // 3.1(c)
  TaxFigures inward_reverse_charge;           // 3.1(d)
  std::int64_t outward_non_gst_paise = 0;     // 3.1(e)
  std::vector<InterStateRow> unregistered_inter_state;  // 3.2, by place of supply
  TaxFigures itc_reverse_charge;  // 4(A)(3) ISRC
  TaxFigures itc_other;           // 4(A)(5) OTH
  TaxFigures itc_net;             // 4(C): nothing is reversed, so 4(A)
  std::int64_t inward_exempt_inter_paise = 0, inward_exempt_intra_paise = 0;    // 5: nil and exempt
  std::int64_t inward_non_gst_inter_paise = 0, inward_non_gst_intra_paise = 0;  // 5: non-GST
  // Tax owed per head: outward supplies (3.1 a and b) and reverse charge
  // (3.1 d). What credit pays of it is gst_set_off's.
  TaxFigures liability;
};
Gstr3b buildGstr3b(const std::vector<ReturnDocument>& documents, std::string_view home_state);

// GSTR-9 figures of the documents of the range (the annual return is
// built from whatever range is asked for).
struct Gstr9 {
  // Table 4: outward supplies with tax, invoices only; credit notes apart.
  TaxFigures b2c, b2b, exports_with_tax, sez_with_tax, deemed, inward_reverse_charge, credit_notes;
  // Table 5: outward supplies without tax (taxable values), credit notes of
  // such supplies apart.
  std::int64_t exports_without_tax_paise = 0, sez_without_tax_paise = 0, exempt_paise = 0, nil_paise = 0,
               non_gst_paise = 0, credit_notes_without_tax_paise = 0;
  // Table 6: credit availed (inputs), ordinary and reverse charge from
  // unregistered and registered suppliers.
  TaxFigures itc_ordinary, itc_rcm_unregistered, itc_rcm_registered;
  // Table 9: liability per head (outward tax and reverse charge) and the
  // part paid from the same head's credit.
  TaxFigures liability, paid_by_credit;
  std::vector<HsnRow> outward_hsn, inward_hsn;
};
Gstr9 buildGstr9(const std::vector<ReturnDocument>& documents, std::string_view home_state);

// Payable per head: liability less credit of the same head, at least 0.
// The annual return's table 9 is still built this way; the month's set-off
// across heads is setOffCredit (gst_set_off.hpp).
TaxFigures netPayable(const TaxFigures& liability, const TaxFigures& credit);

// The return period "MMYYYY" of a date's month, and the GSTR-9 period
// "03YYYY" of the financial year the date falls in.
std::string returnPeriodOf(std::string_view date);
std::string annualPeriodOf(std::string_view date);
// HSN rows are split into B2B and B2C from the May 2025 period.
bool hsnSplitByRecipient(std::string_view period_date);

}  // namespace tavrello::domain::gst
