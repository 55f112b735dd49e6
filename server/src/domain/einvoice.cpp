/*
 * Turns one parsed e-invoice JSON document into an EInvoice, checking each field's shape as it is
 * read. invoiceOf walks the document from the top and calls the field readers, partyOf and lineOf.
 * A failed check throws Refused with a message naming the field, its JSON key and what was
 * expected. readEInvoice is the only entry point and turns that throw into a reading with no
 * invoice plus the reason, so only the first problem found is reported.
 */
#include "domain/einvoice.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "domain/calendar.hpp"
#include "domain/decimal_figure.hpp"
#include "domain/echo_text.hpp"
#include "domain/gst_rates.hpp"
#include "domain/gstin.hpp"
#include "domain/money.hpp"

namespace tavrello::domain {
namespace {

using nlohmann::json;

// Thrown only by refuse and caught only in readEInvoice, so a check deep inside a reader can stop
// the whole reading without each caller testing a result.
struct Refused {
  std::string reason;
};

[[noreturn]] void refuse(std::string reason) { throw Refused{std::move(reason)}; }

// A missing key and a key holding anything but an object are refused alike, so callers can look up
// fields in the returned object without type checks.
const json& objectAt(const json& parent, const char* key, const std::string& where) {
  const auto found = parent.find(key);
  if (found == parent.end() || !found->is_object()) refuse("The e-invoice has no " + where + " (" + key + ").");
  return *found;
}

// Absent or null is empty unless required. Integers are turned into their decimal text, and the
// text is trimmed before both checks. max_chars is compared with the UTF-8 byte count, so a
// Devanagari name reaches the limit in fewer letters than an ASCII one.
std::string textAt(const json& parent, const char* key, const std::string& caption, std::size_t max_chars,
                   bool required) {
  const auto found = parent.find(key);
  if (found == parent.end() || found->is_null()) {
    if (required) refuse("The e-invoice has no " + caption + " (" + key + ").");
    return "";
  }
  std::string text;
  if (found->is_string()) {
    text = found->get<std::string>();
  } else if (found->is_number_integer()) {
    text = std::to_string(found->get<std::int64_t>());  // PIN codes come as numbers
  } else {
    refuse("The " + caption + " (" + key + ") must be text.");
  }
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  // Text made only of blanks trims to empty, which then counts as missing when the field is
  // required.
  text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  if (required && text.empty()) refuse("The " + caption + " (" + key + ") is empty.");
  if (text.size() > max_chars) refuse("The " + caption + " (" + key + ") is longer than the schema allows.");
  return text;
}

// An amount in rupees with at most two decimals; absent is `fallback`.
std::int64_t amountAt(const json& parent, const char* key, const std::string& caption, bool required = false) {
  // An absent or null amount reads as zero unless it is required. A present value must be a JSON
  // number that rupeesFromJsonNumberExact accepts as whole paise.
  const auto found = parent.find(key);
  if (found == parent.end() || found->is_null()) {
    if (required) refuse("The e-invoice has no " + caption + " (" + key + ").");
    return 0;
  }
  if (!found->is_number()) refuse("The " + caption + " (" + key + ") must be a number.");
  const auto paise = rupeesFromJsonNumberExact(found->get<double>());
  if (!paise) refuse("The " + caption + " (" + key + ") must be an amount in rupees with at most two decimals.");
  return paise->value;
}

// Quantity and unit price are optional and read as zero when absent. Whatever numberToMicro cannot
// convert, or turns into a negative result, is refused.
std::int64_t figureAt(const json& parent, const char* key, const std::string& caption) {
  const auto found = parent.find(key);
  if (found == parent.end() || found->is_null()) return 0;
  if (!found->is_number()) refuse("The " + caption + " (" + key + ") must be a number.");
  const auto micro = numberToMicro(found->get<double>());
  if (!micro || *micro < 0) refuse("The " + caption + " (" + key + ") must be a number of at least zero.");
  return *micro;
}

std::string upper(std::string text) {
  // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values. Only
  // ASCII letters change.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The GSTIN is upper-cased before checkGstin, so a GSTIN written in lower case is accepted and
// stored in upper case. Legal name and GSTIN are required; the other fields may be missing.
EInvoiceParty partyOf(const json& invoice, const char* key, const std::string& who) {
  const auto& details = objectAt(invoice, key, who + "'s details");
  EInvoiceParty party;
  party.gstin = upper(textAt(details, "Gstin", who + "'s GSTIN", 15, true));
  if (const auto problem = checkGstin(party.gstin); problem != GstinProblem::None) {
    refuse("The " + who + "'s GSTIN '" + echoed(party.gstin) + "' is not valid: " + gstinProblemMessage(problem));
  }
  party.legal_name = textAt(details, "LglNm", who + "'s legal name", 100, true);
  party.trade_name = textAt(details, "TrdNm", who + "'s trade name", 100, false);
  party.address = textAt(details, "Addr1", who + "'s address", 100, false);
  const auto second_line = textAt(details, "Addr2", who + "'s address", 100, false);
  // Addr2 is joined to Addr1 with ", ", and stands alone when Addr1 is empty.
  if (!second_line.empty()) party.address += (party.address.empty() ? "" : ", ") + second_line;
  party.city = textAt(details, "Loc", who + "'s place", 100, false);
  party.pincode = textAt(details, "Pin", who + "'s PIN code", 6, false);
  return party;
}

// "dd/mm/yyyy" as the schema writes dates.
std::string dateOf(const std::string& text) {
  // The first check only tests the dd/mm/yyyy shape. The parts are then put in year-month-day
  // order, and parseIsoDate decides whether the day exists, so the month 13 passes the first check
  // and is refused here.
  const bool shaped = text.size() == 10 && text[2] == '/' && text[5] == '/' &&
                      std::all_of(text.begin(), text.end(), [](char c) { return c == '/' || std::isdigit(static_cast<unsigned char>(c)); });
  const auto day = shaped ? parseIsoDate(text.substr(6, 4) + "-" + text.substr(3, 2) + "-" + text.substr(0, 2))
                          : std::nullopt;
  if (!day) refuse("The invoice date (DocDtls.Dt) must be a date written dd/mm/yyyy.");
  return formatIsoDate(*day);
}

// The schema's invoice numbers: 1 to 16 characters, letters, digits, '/' and '-'.
void checkInvoiceNumber(const std::string& number) {
  // Length is counted in bytes and isalnum tests single bytes, so any non-ASCII character fails
  // the check.
  const bool shaped = !number.empty() && number.size() <= 16 && number.front() != '0' && number.front() != '/' &&
                      number.front() != '-' && std::all_of(number.begin(), number.end(), [](char c) {
                        return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '-';
                      });
  if (!shaped) {
    refuse("The invoice number (DocDtls.No) must be 1 to 16 letters, digits, '/' or '-', not starting with 0, '/' or '-'.");
  }
}

// The IRN may be absent, which gives an empty string. When present it is stored in lower case, so
// IRNs that differ only in letter case come out equal.
std::string irnOf(const json& document) {
  const auto found = document.find("Irn");
  if (found == document.end() || found->is_null()) return "";
  if (!found->is_string()) refuse("The IRN (Irn) must be text.");
  auto irn = found->get<std::string>();
  const bool shaped = irn.size() == 64 && std::all_of(irn.begin(), irn.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  if (!shaped) refuse("The IRN (Irn) must be 64 hexadecimal characters.");
  std::transform(irn.begin(), irn.end(), irn.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return irn;
}

// number is the 1-based position in ItemList and is used only in messages. Description, HSN code,
// gross amount, taxable value, total value and GST rate are required; the unit, discount and tax
// amounts may be missing.
EInvoiceLine lineOf(const json& item, std::size_t number, const std::string& invoice_date) {
  if (!item.is_object()) refuse("Item " + std::to_string(number) + " of ItemList is not a record.");
  const std::string caption = "item " + std::to_string(number) + "'s ";
  EInvoiceLine line;
  line.description = textAt(item, "PrdDesc", caption + "description", 300, true);
  line.hsn_code = textAt(item, "HsnCd", caption + "HSN code", 8, true);
  // textAt has already capped the code at 8 characters, so this check leaves 4 to 8 digits.
  if (line.hsn_code.size() < 4 || !std::all_of(line.hsn_code.begin(), line.hsn_code.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    refuse("The " + caption + "HSN code (HsnCd) must be 4 to 8 digits.");
  }
  line.unit = textAt(item, "Unit", caption + "unit", 8, false);
  line.qty_micro = figureAt(item, "Qty", caption + "quantity");
  line.unit_price_micro = figureAt(item, "UnitPrice", caption + "unit price");
  line.gross_paise = amountAt(item, "TotAmt", caption + "gross amount", true);
  line.discount_paise = amountAt(item, "Discount", caption + "discount");
  line.taxable_paise = amountAt(item, "AssAmt", caption + "taxable value", true);
  if (line.gross_paise < 0 || line.discount_paise < 0 || line.taxable_paise < 0) {
    refuse("The " + caption + "amounts cannot be negative.");
  }
  const auto rate = item.find("GstRt");
  if (rate == item.end() || !rate->is_number()) refuse("The " + caption + "GST rate (GstRt) must be a number.");
  const auto centi = gst::rateCentiOfPercent(rate->get<double>());
  // The rate must both convert to hundredths of a percent and pass gstRateProblem for this
  // invoice's date, so a rate that has a different date range is refused.
  if (!centi || gst::gstRateProblem(*centi, invoice_date)) {
    refuse("The " + caption + "GST rate (GstRt) is not a GST rate in force on the invoice date.");
  }
  line.gst_rate_centi = *centi;
  // The tax amounts are optional and default to zero. They are not checked against the rate, the
  // taxable value or one another.
  line.cgst_paise = amountAt(item, "CgstAmt", caption + "CGST");
  line.sgst_paise = amountAt(item, "SgstAmt", caption + "SGST");
  line.igst_paise = amountAt(item, "IgstAmt", caption + "IGST");
  line.cess_paise = amountAt(item, "CesAmt", caption + "cess");
  line.total_paise = amountAt(item, "TotItemVal", caption + "total value", true);
  return line;
}

// The order matters: the invoice date is read before the items because lineOf checks each GST rate
// against it.
EInvoice invoiceOf(const json& document) {
  if (!document.is_object()) refuse("The file must hold one e-invoice: a JSON object.");
  EInvoice invoice;
  invoice.irn = irnOf(document);
  const auto& transaction = objectAt(document, "TranDtls", "transaction details");
  const auto scheme = textAt(transaction, "TaxSch", "tax scheme", 10, true);
  if (scheme != "GST") refuse("The tax scheme (TranDtls.TaxSch) must be GST.");
  const auto& doc = objectAt(document, "DocDtls", "document details");
  const auto type = textAt(doc, "Typ", "document type", 3, true);
  if (type != "INV") refuse("Only invoices (DocDtls.Typ INV) come into the inbox; enter credit and debit notes by hand.");
  invoice.invoice_no = textAt(doc, "No", "invoice number", 16, true);
  checkInvoiceNumber(invoice.invoice_no);
  invoice.invoice_date = dateOf(textAt(doc, "Dt", "invoice date", 10, true));
  invoice.seller = partyOf(document, "SellerDtls", "seller");
  invoice.buyer = partyOf(document, "BuyerDtls", "buyer");
  if (invoice.seller.gstin == invoice.buyer.gstin) refuse("The seller and the buyer have the same GSTIN.");

  const auto items = document.find("ItemList");
  if (items == document.end() || !items->is_array() || items->empty()) refuse("The e-invoice has no items (ItemList).");
  if (items->size() > kMaxEInvoiceLines) refuse("An e-invoice can have at most 1000 items.");
  std::int64_t taxable_sum = 0;
  for (std::size_t i = 0; i < items->size(); ++i) {
    // lineOf may throw partway through the list. That discards the whole invoice, because
    // readEInvoice drops it.
    invoice.lines.push_back(lineOf((*items)[i], i + 1, invoice.invoice_date));
    taxable_sum += invoice.lines.back().taxable_paise;
  }

  const auto& values = objectAt(document, "ValDtls", "value details");
  invoice.taxable_paise = amountAt(values, "AssVal", "taxable value", true);
  invoice.cgst_paise = amountAt(values, "CgstVal", "CGST");
  invoice.sgst_paise = amountAt(values, "SgstVal", "SGST");
  invoice.igst_paise = amountAt(values, "IgstVal", "IGST");
  invoice.cess_paise = amountAt(values, "CesVal", "cess");
  invoice.discount_paise = amountAt(values, "Discount", "discount");
  invoice.other_charges_paise = amountAt(values, "OthChrg", "other charges");
  invoice.round_off_paise = amountAt(values, "RndOffAmt", "round-off");
  // Of the value totals, only AssVal is checked against the lines. Tax, discount, charges and
  // round-off are taken as given.
  invoice.total_paise = amountAt(values, "TotInvVal", "invoice value", true);
  if (invoice.total_paise <= 0) refuse("The invoice value (ValDtls.TotInvVal) must be above zero.");
  // Item taxable values of ₹100.00 and ₹50.50 sum to 15050 paise, so an AssVal of 150.00 (15000
  // paise) is refused.
  if (taxable_sum != invoice.taxable_paise) {
    refuse("The items' taxable values come to ₹" + formatRupees({taxable_sum}) + " but AssVal says ₹" +
           formatRupees({invoice.taxable_paise}) + ".");
  }
  return invoice;
}

}  // namespace

// A successful reading carries an empty reason. Only Refused is caught, so any other exception
// reaches the caller.
EInvoiceReading readEInvoice(const json& document) {
  try {
    return {invoiceOf(document), ""};
  } catch (const Refused& refused) {
    return {std::nullopt, refused.reason};
  }
}

}  // namespace tavrello::domain
