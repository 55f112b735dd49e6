/*
 * Turns a period's trading documents into the figures of GSTR-1, GSTR-3B and GSTR-9.
 * Classification goes from the party (supplyTypeOf, placeOfSupplyOf, isInterState) to the document
 * (sectionOf, signOf) to each line (isEmptyLine, isNilTableLine, nilColumnOf). Each builder walks
 * the documents once with these rules, adding a line's paise times the document's sign into
 * TaxFigures, nil rows or maps keyed by rate, HSN or place of supply. buildGstr9 also calls
 * buildGstr3b and both HSN summaries over the same documents.
 */
#include "domain/gst_returns.hpp"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "domain/gst_state.hpp"

namespace tavrello::domain::gst {
namespace {

// Trims spaces, tabs and line ends at both ends, then lowercases byte by byte. All-blank input
// gives "". Party fields compare through it, so " URD " matches "urd".
std::string foldedText(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  std::string out(text.substr(first, last - first + 1));
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The supply types reported against the recipient's GSTIN.
bool isRegisteredKind(SupplyType type) {
  return type == SupplyType::B2B || type == SupplyType::Sez || type == SupplyType::Deemed;
}

// The taxable lines of a document (nil-table and empty lines left out).
template <class Fn>
void forTaxableLines(const ReturnDocument& document, Fn&& fn) {
  // The supply type is worked out once, because isNilTableLine needs it for every line.
  const auto type = supplyTypeOf(document);
  for (const auto& line : document.lines) {
    if (isEmptyLine(line) || isNilTableLine(line, type)) continue;
    fn(line);
  }
}

bool hasTaxableLines(const ReturnDocument& document) {
  bool any = false;
  forTaxableLines(document, [&](const ReturnLine&) { any = true; });
  return any;
}

void addNil(NilTable& table, const ReturnLine& line, bool registered, bool inter_state, int sign) {
  // One of four rows is picked by registered and interstate, then the column by nilColumnOf, so a
  // Taxable line at rate 0 lands in nil_paise.
  NilRow& row = registered ? (inter_state ? table.inter_b2b : table.intra_b2b)
                           : (inter_state ? table.inter_b2c : table.intra_b2c);
  const std::int64_t amount = sign * line.taxable_paise;
  switch (nilColumnOf(line)) {
    case Taxability::Exempt: row.exempt_paise += amount; break;
    case Taxability::NonGst: row.non_gst_paise += amount; break;
    default: row.nil_paise += amount; break;
  }
  // any is set even when signed amounts cancel to zero, so a table holding only offsetting lines
  // still counts as present.
  table.any = true;
}

std::vector<HsnRow> summarise(const std::vector<ReturnDocument>& documents, bool outward,
                              std::optional<bool> registered) {
  // std::map keeps rows in HsnKey order (code, then UQC, then rate), and the returned vector keeps
  // that order.
  std::map<HsnKey, HsnRow> rows;
  for (const auto& document : documents) {
    if (document.cancelled) continue;
    if (outward ? !isOutwardBase(document.base_type) : !isInwardBase(document.base_type)) continue;
    // With registered set, only documents whose supply-type kind matches it are kept. nullopt
    // keeps every party.
    if (registered && isRegisteredKind(supplyTypeOf(document)) != *registered) continue;
    const int sign = signOf(document);
    for (const auto& line : document.lines) {
      if (isEmptyLine(line)) continue;
      HsnKey key{line.hsn_code, uqcCodeOf(line), line.gst_rate_centi};
      auto& row = rows[key];
      // The first line name seen for a key names the row. Later lines with other names leave it as
      // it is.
      if (row.description.empty()) row.description = line.name;
      row.key = key;
      // Services are reported without a quantity.
      if (key.uqc != "NA") row.qty_milli += sign * line.qty_milli;
      row.figures.add(line, sign);
    }
  }
  std::vector<HsnRow> out;
  out.reserve(rows.size());
  for (auto& [key, row] : rows) out.push_back(std::move(row));
  return out;
}

}  // namespace

// Accepted spellings are compared after foldedText. Any other text, including an empty one, is
// Taxable.
Taxability taxabilityOfText(std::string_view text) {
  const auto value = foldedText(text);
  if (value == "nil rate" || value == "nil rated" || value == "nil") return Taxability::NilRated;
  if (value == "exempt" || value == "exempted") return Taxability::Exempt;
  if (value == "non-gst" || value == "non gst") return Taxability::NonGst;
  return Taxability::Taxable;
}

std::string_view taxabilityName(Taxability taxability) {
  switch (taxability) {
    case Taxability::NilRated: return "Nil Rate";
    case Taxability::Exempt: return "Exempt";
    case Taxability::NonGst: return "Non-GST";
    case Taxability::Taxable: break;
  }
  return "Taxable";
}

// The tax of every head counts, so a line with taxable value 0 but some tax is not empty.
bool isEmptyLine(const ReturnLine& line) { return line.taxable_paise == 0 && line.taxPaise() == 0; }

bool isNilTableLine(const ReturnLine& line, SupplyType supply) {
  // Every nil, exempt or non-GST line goes to the nil table, whatever the supply type.
  if (line.taxability != Taxability::Taxable) return true;
  // Exports and supplies to SEZ units at rate 0 are zero-rated supplies
  // (under bond or undertaking), reported with their rate rows.
  if (supply == SupplyType::Export || supply == SupplyType::Sez) return false;
  // A Taxable line at rate 0 that carries tax stays in the rate rows.
  return line.gst_rate_centi == 0 && line.taxPaise() == 0;
}

Taxability nilColumnOf(const ReturnLine& line) {
  // Only Taxable lines (rate 0, no tax, by isNilTableLine) are mapped to the nil-rated column. The
  // others keep their own taxability.
  return line.taxability == Taxability::Taxable ? Taxability::NilRated : line.taxability;
}

std::string_view supplyTypeName(SupplyType type) {
  switch (type) {
    case SupplyType::B2B: return "B2B";
    case SupplyType::Sez: return "SEZ";
    case SupplyType::Deemed: return "DEEMED";
    case SupplyType::Export: return "EXPORT";
    case SupplyType::B2C: break;
  }
  return "B2C";
}

bool isRegistered(std::string_view gstin) {
  const auto value = foldedText(gstin);
  // Only the length and "urd" are checked, so any other text of 15 or more characters counts as
  // registered.
  return value.size() >= 15 && value != "urd";
}

SupplyType supplyTypeOf(const ReturnDocument& document) {
  // SEZ and export read as the invoice entry reads them when it books IGST.
  if (isSezRegistration(document.registration_type)) return SupplyType::Sez;
  const auto registration = foldedText(document.registration_type);
  if (registration == "regular-deemed exporter" || registration == "regular-exports (eou)") return SupplyType::Deemed;
  if (isExportCountry(document.country) || document.place_of_supply == kExportPlaceOfSupply) return SupplyType::Export;
  return isRegistered(document.gstin) ? SupplyType::B2B : SupplyType::B2C;
}

bool isOutwardBase(std::string_view base_type) {
  return base_type == "Sales" || base_type == "Credit Note" || base_type == "Rejection In";
}
bool isInwardBase(std::string_view base_type) {
  return base_type == "Purchase" || base_type == "Debit Note" || base_type == "Rejection Out";
}
bool isReturnBase(std::string_view base_type) {
  return base_type == "Credit Note" || base_type == "Rejection In" || base_type == "Debit Note" ||
         base_type == "Rejection Out";
}
// Returns of both sides get -1. The stored positive figures are subtracted through this sign.
int signOf(const ReturnDocument& document) { return isReturnBase(document.base_type) ? -1 : +1; }

std::int64_t igstOf(const ReturnDocument& document) {
  std::int64_t igst = 0;
  // Sums IGST over every line, empty ones included.
  for (const auto& line : document.lines) igst += line.igst_paise;
  return igst;
}

std::string placeOfSupplyOf(const ReturnDocument& document, std::string_view home_state) {
  // Goods leaving the country are supplied in "other countries" whatever
  // state the invoice was booked in.
  if (supplyTypeOf(document) == SupplyType::Export) return "96";
  // A stored code is used only when it has exactly two characters. Otherwise stateCodeOf tries the
  // party's GSTIN or state, and the home state is the last fallback, which makes the supply
  // intrastate.
  if (document.place_of_supply.size() == 2) return document.place_of_supply;
  if (const auto code = stateCodeOf(document.gstin, document.state)) return *code;
  return std::string(home_state);
}

bool isInterState(const ReturnDocument& document, std::string_view home_state) {
  const auto type = supplyTypeOf(document);
  if (type == SupplyType::Sez || type == SupplyType::Export) return true;
  // Example: home "27" and place "29" give interstate. An empty stored code with no usable GSTIN
  // or state falls back to "27" and is intrastate.
  return placeOfSupplyOf(document, home_state) != home_state;
}

std::int64_t b2clLimitPaise(std::string_view date) {
  // Dates up to the cutoff, inclusive, take the higher limit. Amounts are in paise, so 100'000'00
  // is 1,00,000 rupees.
  return date <= std::string_view("2024-07-31") ? 250'000'00 : 100'000'00;
}

std::string_view sectionName(Section section) {
  switch (section) {
    case Section::B2B: return "B2B";
    case Section::B2CL: return "B2CL";
    case Section::B2CS: return "B2CS";
    case Section::Exp: return "EXP";
    case Section::Cdnr: return "CDNR";
    case Section::Cdnur: return "CDNUR";
    case Section::Nil: break;
  }
  return "NIL";
}

Section sectionOf(const ReturnDocument& document, std::string_view home_state) {
  const auto type = supplyTypeOf(document);
  // Above the limit strictly: a document totalling exactly the limit is not large. Only interstate
  // documents can be large.
  const bool large = isInterState(document, home_state) && document.total_paise > b2clLimitPaise(document.date);
  // Returns are classed first. Export returns go to CDNUR at any value, registered kinds go to
  // CDNR, and large B2C returns go to CDNUR.
  if (isReturnBase(document.base_type)) {
    if (type == SupplyType::Export) return Section::Cdnur;
    if (isRegisteredKind(type)) return Section::Cdnr;
    return large ? Section::Cdnur : Section::B2CS;
  }
  if (type == SupplyType::Export) return Section::Exp;
  if (isRegisteredKind(type)) return Section::B2B;
  return large ? Section::B2CL : Section::B2CS;
}

void TaxFigures::add(const ReturnLine& line, int sign) {
  // Figures are stored positive, so the caller's sign (+1 or -1) is what makes a return subtract.
  taxable_paise += sign * line.taxable_paise;
  igst_paise += sign * line.igst_paise;
  cgst_paise += sign * line.cgst_paise;
  sgst_paise += sign * line.sgst_paise;
  cess_paise += sign * line.cess_paise;
}

TaxFigures& TaxFigures::operator+=(const TaxFigures& other) {
  taxable_paise += other.taxable_paise;
  igst_paise += other.igst_paise;
  cgst_paise += other.cgst_paise;
  sgst_paise += other.sgst_paise;
  cess_paise += other.cess_paise;
  return *this;
}

std::vector<RateRow> rateRowsOf(const ReturnDocument& document) {
  std::map<std::int64_t, TaxFigures> by_rate;
  // Lines are added with +1 whatever the document kind, and std::map gives the ascending rate
  // order.
  forTaxableLines(document, [&](const ReturnLine& line) { by_rate[line.gst_rate_centi].add(line, +1); });
  std::vector<RateRow> rows;
  for (const auto& [rate, figures] : by_rate) rows.push_back({rate, figures});
  return rows;
}

std::string uqcCodeOf(const ReturnLine& line) {
  // A code beginning with 99 is a service and reports NA whatever unit is stored.
  if (line.hsn_code.rfind("99", 0) == 0) return "NA";
  // Keeps the text before the first '-', or the whole text when there is none. " nos-Numbers"
  // becomes " nos", then "nos" after trimming, then "NOS".
  std::string code = line.uqc.substr(0, line.uqc.find('-'));
  code = foldedText(code);
  for (auto& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (code.empty() || code == "NOT APPLICABLE") return "OTH";
  return code;
}

std::vector<HsnRow> hsnSummary(const std::vector<ReturnDocument>& documents, std::optional<bool> registered) {
  return summarise(documents, /*outward=*/true, registered);
}

std::vector<HsnRow> inwardHsnSummary(const std::vector<ReturnDocument>& documents) {
  return summarise(documents, /*outward=*/false, std::nullopt);
}

// Walks both strings together, comparing digit runs as numbers and other characters byte by byte.
// "S-9" against "S-10": "S" and "-" match, then the runs "9" and "10" differ in length, so "S-9"
// is less.
bool naturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool da = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
    const bool db = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
    if (da && db) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      // Compare digit runs as numbers: drop leading zeros, then by length.
      auto na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
      while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
      while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
      // After the leading zeros go, a shorter run is a smaller number. "A007" and "A7" are equal
      // here, and both runs are consumed.
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      i = ei;
      j = ej;
      continue;
    }
    // Non-digit characters, or a digit against a non-digit, compare by byte value.
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  // When one string runs out first, the one with fewer characters left is less. Equal remainders
  // give false, so equal strings are not less than each other.
  return a.size() - i < b.size() - j;
}

std::vector<DocumentSeries> documentsIssued(const std::vector<ReturnDocument>& documents) {
  std::map<std::pair<int, std::string>, DocumentSeries> series;
  for (const auto& document : documents) {
    if (!isOutwardBase(document.base_type)) continue;
    // Sales make nature 1. Credit notes and rejections in share nature 5, and each type name is a
    // series of its own.
    const int nature = document.base_type == "Sales" ? 1 : 5;
    auto& row = series[{nature, document.type_name}];
    // total is 0 only for a new series, so the first document sets both ends. Cancelled documents
    // widen the range and count in total as well.
    if (row.total == 0) {
      row.nature = nature;
      row.type_name = document.type_name;
      row.first_no = row.last_no = document.vch_no;
    } else {
      // The ends move only when naturalLess says so, so numbers that tie keep the number seen
      // first.
      if (naturalLess(document.vch_no, row.first_no)) row.first_no = document.vch_no;
      if (naturalLess(row.last_no, document.vch_no)) row.last_no = document.vch_no;
    }
    ++row.total;
    if (document.cancelled) ++row.cancelled;
  }
  std::vector<DocumentSeries> out;
  for (auto& [key, row] : series) out.push_back(std::move(row));
  return out;
}

Gstr1 buildGstr1(const std::vector<ReturnDocument>& documents, std::string_view home_state) {
  Gstr1 gstr1;
  for (const auto& document : documents) {
    // Cancelled documents are left out of every table here, though documentsIssued still counts
    // them.
    if (document.cancelled || !isOutwardBase(document.base_type)) continue;
    const int sign = signOf(document);
    const auto type = supplyTypeOf(document);
    const bool inter_state = isInterState(document, home_state);
    for (const auto& line : document.lines) {
      if (isEmptyLine(line)) continue;
      // output_total takes every non-empty line, nil-table lines included, before any section is
      // chosen.
      gstr1.output_total.add(line, sign);
      if (isNilTableLine(line, type)) addNil(gstr1.nil, line, isRegisteredKind(type), inter_state, sign);
    }
    // A document with no taxable lines feeds only the nil table and goes in no section list.
    if (!hasTaxableLines(document)) continue;
    switch (sectionOf(document, home_state)) {
      case Section::B2B: gstr1.b2b.push_back(&document); break;
      case Section::B2CL: gstr1.b2cl.push_back(&document); break;
      case Section::Exp: gstr1.exp.push_back(&document); break;
      case Section::Cdnr: gstr1.cdnr.push_back(&document); break;
      case Section::Cdnur: gstr1.cdnur.push_back(&document); break;
      case Section::B2CS:
        // B2CS is built per line, not per document, under the interstate flag, place of supply and
        // rate. The sign makes B2C credit notes reduce the row.
        forTaxableLines(document, [&](const ReturnLine& line) {
          gstr1.b2cs[{inter_state, placeOfSupplyOf(document, home_state), line.gst_rate_centi}].add(line, sign);
        });
        break;
      // sectionOf never returns Nil, so this case adds nothing.
      case Section::Nil: break;
    }
  }
  return gstr1;
}

TaxFigures netPayable(const TaxFigures& liability, const TaxFigures& credit) {
  TaxFigures net;
  // Each head is offset only by credit of the same head and floored at 0. IGST liability 100 with
  // IGST credit 150 gives 0, and the extra 50 is not used for another head.
  net.igst_paise = std::max<std::int64_t>(0, liability.igst_paise - credit.igst_paise);
  net.cgst_paise = std::max<std::int64_t>(0, liability.cgst_paise - credit.cgst_paise);
  net.sgst_paise = std::max<std::int64_t>(0, liability.sgst_paise - credit.sgst_paise);
  net.cess_paise = std::max<std::int64_t>(0, liability.cess_paise - credit.cess_paise);
  return net;
}

Gstr3b buildGstr3b(const std::vector<ReturnDocument>& documents, std::string_view home_state) {
  Gstr3b out;
  std::map<std::string, InterStateRow> inter_state_rows;
  for (const auto& document : documents) {
    if (document.cancelled) continue;
    const int sign = signOf(document);
    const auto type = supplyTypeOf(document);
    const bool inter_state = isInterState(document, home_state);
    if (isOutwardBase(document.base_type)) {
      // Exports and SEZ supplies go to 3.1(b), whether or not they carry IGST.
      const bool zero_rated = type == SupplyType::Export || type == SupplyType::Sez;
      for (const auto& line : document.lines) {
        if (isEmptyLine(line)) continue;
        if (isNilTableLine(line, type)) {
          if (nilColumnOf(line) == Taxability::NonGst) {
            out.outward_non_gst_paise += sign * line.taxable_paise;
          } else {
            out.outward_nil_exempt_paise += sign * line.taxable_paise;
          }
          continue;
        }
        (zero_rated ? out.outward_zero : out.outward_taxable).add(line, sign);
        // Only unregistered interstate taxable lines feed table 3.2, summed per place of supply.
        if (type == SupplyType::B2C && inter_state) {
          auto& row = inter_state_rows[placeOfSupplyOf(document, home_state)];
          row.taxable_paise += sign * line.taxable_paise;
          row.igst_paise += sign * line.igst_paise;
        }
      }
    } else if (isInwardBase(document.base_type)) {
      for (const auto& line : document.lines) {
        if (isEmptyLine(line)) continue;
        // Inward nil-table lines split by interstate and by non-GST against nil or exempt. Reverse
        // charge does not apply to them.
        if (isNilTableLine(line, type)) {
          const std::int64_t amount = sign * line.taxable_paise;
          if (nilColumnOf(line) == Taxability::NonGst) {
            (inter_state ? out.inward_non_gst_inter_paise : out.inward_non_gst_intra_paise) += amount;
          } else {
            (inter_state ? out.inward_exempt_inter_paise : out.inward_exempt_intra_paise) += amount;
          }
          continue;
        }
        // A reverse-charge line counts twice: as liability in 3.1(d) and as credit in 4(A)(3).
        if (line.is_rcm) {
          out.inward_reverse_charge.add(line, sign);
          out.itc_reverse_charge.add(line, sign);
        } else {
          out.itc_other.add(line, sign);
        }
      }
    }
  }
  // Rows whose sums cancel to zero are dropped. Map order gives place-of-supply codes in ascending
  // text order.
  for (auto& [pos, row] : inter_state_rows) {
    row.place_of_supply = pos;
    if (row.taxable_paise != 0 || row.igst_paise != 0) out.unregistered_inter_state.push_back(row);
  }
  // The credit tables carry tax only, so the taxable values summed above are cleared before
  // itc_net is formed from them.
  out.itc_reverse_charge.taxable_paise = 0;
  out.itc_other.taxable_paise = 0;
  out.itc_net = out.itc_reverse_charge;
  out.itc_net += out.itc_other;
  out.liability = out.outward_taxable;
  out.liability += out.outward_zero;
  out.liability += out.inward_reverse_charge;
  // The taxable value is zeroed after the sum because liability is read per tax head only.
  out.liability.taxable_paise = 0;
  return out;
}

Gstr9 buildGstr9(const std::vector<ReturnDocument>& documents, std::string_view home_state) {
  Gstr9 out;
  for (const auto& document : documents) {
    if (document.cancelled) continue;
    const auto type = supplyTypeOf(document);
    const bool is_return = isReturnBase(document.base_type);
    if (isOutwardBase(document.base_type)) {
      // The check is made per document, not per line: any IGST on an export or SEZ invoice puts
      // all its taxable lines in the with-tax table.
      const bool with_tax = igstOf(document) != 0;
      for (const auto& line : document.lines) {
        if (isEmptyLine(line)) continue;
        if (isNilTableLine(line, type)) {
          // Amounts in this function are added without the sign, because returns go to their own
          // credit-note fields.
          if (is_return) {
            out.credit_notes_without_tax_paise += line.taxable_paise;
          } else {
            const auto column = nilColumnOf(line);
            (column == Taxability::Exempt ? out.exempt_paise
             : column == Taxability::NonGst ? out.non_gst_paise
                                             : out.nil_paise) += line.taxable_paise;
          }
          continue;
        }
        if (is_return) {
          // Return lines of zero-rated supplies with no tax go to the without-tax credit-note
          // total. Every other taxable return line goes to credit_notes.
          if ((type == SupplyType::Export || type == SupplyType::Sez) && line.taxPaise() == 0) {
            out.credit_notes_without_tax_paise += line.taxable_paise;
          } else {
            out.credit_notes.add(line, +1);
          }
          continue;
        }
        switch (type) {
          case SupplyType::B2B: out.b2b.add(line, +1); break;
          case SupplyType::Deemed: out.deemed.add(line, +1); break;
          case SupplyType::B2C: out.b2c.add(line, +1); break;
          case SupplyType::Export:
            if (with_tax) out.exports_with_tax.add(line, +1); else out.exports_without_tax_paise += line.taxable_paise;
            break;
          case SupplyType::Sez:
            if (with_tax) out.sez_with_tax.add(line, +1); else out.sez_without_tax_paise += line.taxable_paise;
            break;
        }
      }
    } else if (isInwardBase(document.base_type)) {
      // The inward side does use the sign, so debit notes and rejections out reduce the credit
      // figures.
      const int sign = signOf(document);
      const bool registered = isRegistered(document.gstin);
      for (const auto& line : document.lines) {
        if (isEmptyLine(line) || isNilTableLine(line, type)) continue;
        if (line.is_rcm) {
          out.inward_reverse_charge.add(line, sign);
          (registered ? out.itc_rcm_registered : out.itc_rcm_unregistered).add(line, sign);
        } else {
          out.itc_ordinary.add(line, sign);
        }
      }
    }
  }
  // Table 9 reuses the 3B liability and credit over the same documents. What credit paid is
  // liability less what remains: IGST liability 100 with IGST credit 60 leaves 40 payable, so 60
  // was paid by credit.
  const auto gstr3b = buildGstr3b(documents, home_state);
  out.liability = gstr3b.liability;
  const auto net = netPayable(out.liability, gstr3b.itc_net);
  out.paid_by_credit.igst_paise = out.liability.igst_paise - net.igst_paise;
  out.paid_by_credit.cgst_paise = out.liability.cgst_paise - net.cgst_paise;
  out.paid_by_credit.sgst_paise = out.liability.sgst_paise - net.sgst_paise;
  out.paid_by_credit.cess_paise = out.liability.cess_paise - net.cess_paise;
  // Both HSN summaries take every party together, never split by recipient.
  out.outward_hsn = hsnSummary(documents);
  out.inward_hsn = inwardHsnSummary(documents);
  return out;
}

std::string returnPeriodOf(std::string_view date) {
  // "2025-08-14" -> "082025"
  if (date.size() < 7) return "";
  // A string under 7 characters gives "". Otherwise the characters at positions 5–6 and 0–3 are
  // taken without checking that they are digits.
  return std::string(date.substr(5, 2)) + std::string(date.substr(0, 4));
}

std::string annualPeriodOf(std::string_view date) {
  if (date.size() < 7) return "";
  const int year = std::stoi(std::string(date.substr(0, 4)));
  const int month = std::stoi(std::string(date.substr(5, 2)));
  // The financial year ends in March. A date in month 4 or later of year Y gives "03" and Y+1, and
  // month 2 of year Y gives "03" and Y. std::stoi throws on text that is not a number.
  return "03" + std::to_string(month >= 4 ? year + 1 : year);
}

// The YYYY-MM prefix is compared as text against the cutoff month, which is included.
bool hsnSplitByRecipient(std::string_view period_date) { return period_date.substr(0, 7) >= "2025-05"; }

}  // namespace tavrello::domain::gst
