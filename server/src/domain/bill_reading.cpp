/*
 * Reads a bill's fields from its plain text and cross-checks their arithmetic. readBillText splits
 * the text into trimmed, non-empty lines and takes the supplier GSTIN from gstinSightings, passing
 * over own_gstin. It then reads the supplier name, invoice number, date, summary amounts and item
 * table, marking each field Found, Guessed or Missing. A Guessed reading never replaces a Found
 * value. fillGaps derives a missing taxable value or total from the other figures, and crossCheck
 * then appends BillChecks on the tax halves, the rates, the total and the items, mostly within a
 * rupee.
 */
#include "domain/bill_reading.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "domain/calendar.hpp"
#include "domain/gst_rates.hpp"
#include "domain/gstin.hpp"
#include "domain/written_figures.hpp"

namespace tavrello::domain {
namespace {

// Figures on a bill are printed rounded to the rupee in places (a tax line
// may round while the total does not), so comparisons allow a rupee.
constexpr std::int64_t kRupee = 100;

std::string lowered(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The returned views point into text, so text must outlive them. Blank lines are dropped.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const auto line = trimmed(text.substr(0, end));
    if (!line.empty()) lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool contains(const std::string& haystack, std::string_view needle) { return haystack.find(needle) != std::string::npos; }

// --- GSTIN ---------------------------------------------------------------------

bool isUpperDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Turns look-alike letters into digits. It is applied only where a GSTIN position must hold a
// digit.
char asDigit(char c) {
  switch (c) {
    case 'O': case 'D': case 'Q': return '0';
    case 'I': case 'L': return '1';
    case 'Z': return '2';
    case 'S': return '5';
    case 'G': return '6';
    case 'T': return '7';
    case 'B': return '8';
    default: return c;
  }
}

char asLetter(char c) {
  switch (c) {
    case '0': return 'O';
    case '1': return 'I';
    case '2': return 'Z';
    case '5': return 'S';
    case '6': return 'G';
    case '8': return 'B';
    default: return c;
  }
}

// The 15 characters at `window` with each position turned to the kind it
// must be; absent when a position cannot be turned.
std::optional<std::string> repairedGstin(std::string_view window) {
  std::string out(window);
  for (std::size_t i = 0; i < 15; ++i) {
    // Positions 0-1 and 7-10 must be digits and 2-6 and 11 letters. Position 12 and the last
    // position are taken as read, except that a '2' at position 13 becomes 'Z'. A window that
    // still breaks the pattern is rejected.
    const bool digit = i < 2 || (i >= 7 && i <= 10);
    const bool letter = (i >= 2 && i <= 6) || i == 11;
    if (digit) out[i] = asDigit(out[i]);
    if (letter) out[i] = asLetter(out[i]);
    if (i == 13 && out[i] == '2') out[i] = 'Z';
    if (digit && !isUpperDigit(out[i])) return std::nullopt;
    if (letter && !isUpperLetter(out[i])) return std::nullopt;
  }
  return out;
}

struct GstinSighting {
  std::string gstin;
  bool verified = false;
};

// Each line squeezed to its capital letters and digits, searched for
// 15-character stretches that read as a GSTIN.
std::vector<GstinSighting> gstinSightings(std::string_view text) {
  std::vector<GstinSighting> found;
  for (const auto line : linesOf(text)) {
    std::string squeezed;
    for (const char c : line) {
      const auto up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (isUpperDigit(up) || isUpperLetter(up)) squeezed += up;
    }
    // Windows slide one character at a time over the squeezed line. Squeezing drops spaces and
    // punctuation, so a GSTIN printed with separators still forms one stretch.
    for (std::size_t at = 0; at + 15 <= squeezed.size(); ++at) {
      const auto window = std::string_view(squeezed).substr(at, 15);
      const auto repaired = repairedGstin(window);
      if (!repaired) continue;
      const bool verified = checkGstin(*repaired) == GstinProblem::None;
      // An unverified one counts only as printed, without repairs.
      if (!verified && (*repaired != window || !gstStateName(repaired->substr(0, 2)))) continue;
      if (std::none_of(found.begin(), found.end(), [&](const auto& seen) { return seen.gstin == *repaired; })) {
        found.push_back({*repaired, verified});
      }
      // After a verified match the loop jumps past its 15 characters (14 plus the loop's own
      // step), so no overlapping window inside it is read. Unverified matches do not skip.
      if (verified) at += 14;
    }
  }
  return found;
}

// --- labels and figures ---------------------------------------------------------------

// The figures of a line that can be money: every number except those
// followed by a percent sign (rates).
std::vector<FigureInText> moneyFigures(std::string_view line) {
  auto figures = figuresInText(line, /*all_numbers=*/true);
  std::erase_if(figures, [&](const FigureInText& figure) {
    auto end = figure.at + figure.length;
    while (end < line.size() && line[end] == ' ') ++end;
    // Spaces between a number and '%' are allowed, so both "18%" and "18 %" count as rates.
    return end < line.size() && line[end] == '%';
  });
  return figures;
}

// Reads only the first '%' on the line. The digits and dots before it are parsed as rupees, so
// "18%" gives 1800 and "2.5 %" gives 250. Values over 10000 are rejected.
std::optional<std::int64_t> percentOnLine(std::string_view line) {
  const auto percent = line.find('%');
  if (percent == std::string_view::npos) return std::nullopt;
  auto start = percent;
  while (start > 0 && line[start - 1] == ' ') --start;
  auto end = start;
  while (start > 0 && (std::isdigit(static_cast<unsigned char>(line[start - 1])) || line[start - 1] == '.')) --start;
  if (start == end) return std::nullopt;
  const auto value = parseRupeesRoundingHalfAwayFromZero(line.substr(start, end - start));
  if (!value || value->value > 100 * 100) return std::nullopt;
  return value->value;  // hundredths of a percent, as paise are of a rupee
}

// The amount a labelled line states: its last money figure.
std::optional<Paise> lastFigure(std::string_view line) {
  const auto figures = moneyFigures(line);
  if (figures.empty()) return std::nullopt;
  return figures.back().amount;
}

void setAmount(ReadAmount& field, std::string_view line, FieldState state) {
  // A Found value survives later Guessed readings, but a later Found reading replaces an earlier
  // one. A line without a money figure changes nothing.
  if (field.state == FieldState::Found && state != FieldState::Found) return;
  const auto amount = lastFigure(line);
  if (!amount) return;
  field.state = state;
  field.value = *amount;
  // The rate is re-read from the same line and is absent when that line has no percent sign.
  field.rate_centi = percentOnLine(line);
}

bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

const std::vector<std::string_view>& totalLabels() {
  static const std::vector<std::string_view> labels = {"grand total", "invoice total", "total amount", "net amount",
                                                       "amount payable", "total payable", "bill amount", "invoice value",
                                                       "total invoice",
                                                       // Hindi bills: "kul yog", "kul rashi" (grand total, total amount)
                                                       "\u0915\u0941\u0932 \u092f\u094b\u0917", "\u0915\u0941\u0932 \u0930\u093e\u0936\u093f"};
  return labels;
}

bool isTotalLine(const std::string& low) {
  return std::any_of(totalLabels().begin(), totalLabels().end(), [&](auto label) { return contains(low, label); });
}

bool isTaxableLine(const std::string& low) {
  return contains(low, "taxable") || contains(low, "sub total") || contains(low, "subtotal") ||
         contains(low, "sub-total") || contains(low, "assessable") ||
         contains(low, "\u0915\u0930 \u092f\u094b\u0917\u094d\u092f");  // "kar yogya" (taxable)
}

bool isTaxLine(const std::string& low) {
  return contains(low, "cgst") || contains(low, "sgst") || contains(low, "utgst") || contains(low, "igst");
}

void readAmountLine(ReadBill& bill, std::string_view line, const std::string& low) {
  // The branches are tested in order, so a line matching a total label never counts as taxable or
  // tax. A line naming both CGST and SGST fills neither half.
  if (isTotalLine(low)) {
    setAmount(bill.total, line, FieldState::Found);
  } else if (isTaxableLine(low)) {
    setAmount(bill.taxable, line, FieldState::Found);
  } else if (contains(low, "cgst") && !contains(low, "sgst")) {
    setAmount(bill.cgst, line, FieldState::Found);
  } else if ((contains(low, "sgst") || contains(low, "utgst")) && !contains(low, "cgst")) {
    setAmount(bill.sgst, line, FieldState::Found);
  } else if (contains(low, "igst")) {
    setAmount(bill.igst, line, FieldState::Found);
  } else if (contains(low, "round") && contains(low, "off")) {
    setAmount(bill.round_off, line, FieldState::Found);
    // The sign flips when the line says "less", or when a dash stands before the last figure.
    // "Round Off (-) 0.40" thus becomes -40 paise.
    if (bill.round_off.state == FieldState::Found && (contains(low, "-") || contains(low, "less"))) {
      // "Round Off (-) 0.40" or "Less: Round Off"
      const auto dash = line.rfind('-');
      const auto figures = moneyFigures(line);
      if (contains(low, "less") || (dash != std::string_view::npos && !figures.empty() && dash < figures.back().at)) {
        bill.round_off.value = -bill.round_off.value;
      }
    }
  } else if (startsWith(low, "total") && bill.total.state != FieldState::Found) {
    // A plain "Total" may be the item table's sum; a labelled total wins.
    setAmount(bill.total, line, FieldState::Guessed);
  }
}

// --- header fields --------------------------------------------------------------------

const std::vector<std::string_view>& invoiceNumberLabels() {
  static const std::vector<std::string_view> labels = {"invoice number", "invoice no", "inv. no", "inv no",
                                                       "bill number",    "bill no",    "invoice #", "inv #",
                                                       "invoice num",
                                                       // "bill sankhya", "bill na." (bill number)
                                                       "\u092c\u093f\u0932 \u0938\u0902\u0916\u094d\u092f\u093e",
                                                       "\u092c\u093f\u0932 \u0928\u0902"};
  return labels;
}

// The reference after a label: separators skipped, then one word of
// letters, digits, / - and _ that holds a digit.
std::optional<std::string> wordAfter(std::string_view line, std::size_t at) {
  while (at < line.size() && (line[at] == ' ' || line[at] == ':' || line[at] == '.' || line[at] == '#' ||
                              line[at] == '-' || line[at] == '\t')) {
    ++at;
  }
  std::string word;
  while (at < line.size() && (std::isalnum(static_cast<unsigned char>(line[at])) || line[at] == '/' ||
                              line[at] == '-' || line[at] == '_')) {
    word += line[at++];
  }
  while (!word.empty() && (word.back() == '-' || word.back() == '/')) word.pop_back();
  if (word.empty() || std::none_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  return word;
}

void readInvoiceNumber(ReadBill& bill, std::string_view line, const std::string& low) {
  if (bill.invoice_no.state == FieldState::Found) return;
  // Labels are tried in list order, and the search stops at the first label found, even when no
  // word follows it. low and line share byte offsets because lowering maps each byte to one byte.
  for (const auto label : invoiceNumberLabels()) {
    const auto at = low.find(label);
    if (at == std::string::npos) continue;
    if (const auto word = wordAfter(line, at + label.size())) bill.invoice_no = {FieldState::Found, *word};
    return;
  }
}

void readDate(ReadBill& bill, std::string_view line, const std::string& low) {
  if (bill.date.state == FieldState::Found) return;
  auto label = low.find("date");
  // "dinank" and "tarikh": the date on Hindi bills.
  for (const std::string_view hindi : {"\u0926\u093f\u0928\u093e\u0902\u0915", "\u0924\u093e\u0930\u0940\u0916"}) {
    if (label == std::string::npos) label = low.find(hindi);
  }
  // A date labelled as due, order, challan or supply date is not the bill date. Its line is still
  // scanned from the start as an unlabelled line.
  const bool labelled = label != std::string::npos && !contains(low, "due date") && !contains(low, "order date") &&
                        !contains(low, "challan date") && !contains(low, "supply date");
  const auto from = labelled ? label : 0;
  const auto found = findDateInText(line.substr(from));
  if (!found) return;
  if (labelled) {
    bill.date = {FieldState::Found, formatIsoDate(found->date)};
  } else if (bill.date.state == FieldState::Missing) {
    bill.date = {FieldState::Guessed, formatIsoDate(found->date)};
  }
}

bool isHeading(const std::string& low) {
  for (const std::string_view heading : {"tax invoice", "invoice", "bill of supply", "original", "duplicate",
                                         "triplicate", "cash memo", "retail invoice", "gst invoice", "bill"}) {
    // A heading matches alone or when followed by a space or "(", so "Billing address" is not a
    // heading.
    if (low == heading || startsWith(low, std::string(heading) + " ") || startsWith(low, std::string(heading) + "(")) {
      return true;
    }
  }
  return false;
}

void readSupplierName(ReadBill& bill, const std::vector<std::string_view>& lines) {
  for (const auto line : lines) {
    const auto low = lowered(line);
    // A labelled name anywhere on the bill wins over the top-line guess below.
    for (const std::string_view label : {"supplier:", "sold by:", "seller:", "from:", "supplier name:", "vendor:"}) {
      if (startsWith(low, label)) {
        const auto name = trimmed(line.substr(label.size()));
        if (!name.empty()) {
          bill.supplier_name = {FieldState::Found, std::string(name)};
          return;
        }
      }
    }
  }
  // Otherwise the first line of words at the top: bills print the seller's
  // name first, above its address and GSTIN.
  for (std::size_t i = 0; i < lines.size() && i < 8; ++i) {
    const auto low = lowered(lines[i]);
    if (isHeading(low) || contains(low, "gstin") || contains(low, ":")) continue;
    const auto letters = std::count_if(low.begin(), low.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    // Counts only the letters a-z. A line needs at least 3 of them, making up at least half its
    // characters. "ABC Traders" passes; "Ph 9876543210" does not.
    if (letters < 3 || letters * 2 < static_cast<long>(low.size())) continue;
    bill.supplier_name = {FieldState::Guessed, std::string(lines[i])};
    return;
  }
}

// --- the item table -------------------------------------------------------------------

bool isTableHeader(const std::string& low) {
  return (contains(low, "qty") || contains(low, "quantity")) &&
         (contains(low, "rate") || contains(low, "price")) && (contains(low, "amount") || contains(low, "total") ||
                                                               contains(low, "value"));
}

std::optional<ReadBillLine> readItemRow(std::string_view line) {
  const auto figures = moneyFigures(line);
  // The last three money figures of a row are taken as quantity, rate and amount.
  if (figures.size() < 3) return std::nullopt;
  const auto& qty = figures[figures.size() - 3];
  ReadBillLine row;
  // The quantity is parsed as rupees, so it arrives in hundredths. Multiplying by 10 gives
  // thousandths: "2.5" reads as 250 and becomes 2500.
  row.qty_milli = qty.amount.value * 10;
  row.rate = figures[figures.size() - 2].amount;
  row.total = figures.back().amount;
  // The name: what stands before the quantity, without a leading serial
  // number and with a trailing HSN code taken apart.
  auto name = trimmed(line.substr(0, qty.at));
  std::size_t lead = 0;
  while (lead < name.size() && std::isdigit(static_cast<unsigned char>(name[lead]))) ++lead;
  // A leading serial of one to three digits, followed by a space, '.' or ')', is removed.
  if (lead > 0 && lead <= 3 && lead < name.size() && (name[lead] == ' ' || name[lead] == '.' || name[lead] == ')')) {
    name = trimmed(name.substr(lead + 1));
  }
  const auto last_blank = name.find_last_of(' ');
  if (last_blank != std::string_view::npos) {
    const auto tail = name.substr(last_blank + 1);
    // A trailing token of 4 to 8 digits is taken as the HSN code.
    if (tail.size() >= 4 && tail.size() <= 8 &&
        std::all_of(tail.begin(), tail.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      row.hsn_code = std::string(tail);
      name = trimmed(name.substr(0, last_blank));
    }
  }
  // A row whose name has no letter is not an item.
  if (std::none_of(name.begin(), name.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  row.item_name = std::string(name);
  // qty (thousandths) x rate (paise) / 1000 against the printed total.
  const __int128 expected = static_cast<__int128>(row.qty_milli) * row.rate.value / 1000;
  row.arithmetic_ok = expected - row.total.value <= kRupee && row.total.value - expected <= kRupee;
  return row;
}

void readItems(ReadBill& bill, const std::vector<std::string_view>& lines) {
  bool in_table = false;
  for (const auto line : lines) {
    const auto low = lowered(line);
    if (!in_table) {
      // Rows are read only after the first line that looks like a table header. The first summary
      // line ends the table.
      in_table = isTableHeader(low);
      continue;
    }
    if (isTotalLine(low) || isTaxableLine(low) || isTaxLine(low) || startsWith(low, "total")) break;
    if (const auto row = readItemRow(line)) bill.items.push_back(*row);
  }
}

// --- cross-checks ---------------------------------------------------------------------

std::string rupees(Paise amount) { return "\u20b9" + formatRupeesIndian(amount); }

bool known(const ReadAmount& amount) { return amount.state != FieldState::Missing; }

bool near(std::int64_t a, std::int64_t b, std::int64_t tolerance) { return std::llabs(a - b) <= tolerance; }

void fillGaps(ReadBill& bill) {
  const std::int64_t taxes = bill.cgst.value.value + bill.sgst.value.value + bill.igst.value.value;
  // Item totals come first. Failing that, the taxable value is the total less the taxes and
  // round-off: a total of 11800 with 900 CGST and 900 SGST gives 10000. The total is derived last,
  // from the taxable value.
  if (!known(bill.taxable) && !bill.items.empty()) {
    Paise sum;
    for (const auto& item : bill.items) sum += item.total;
    bill.taxable = {FieldState::Guessed, sum, std::nullopt};
  }
  if (!known(bill.taxable) && known(bill.total)) {
    bill.taxable = {FieldState::Guessed, Paise{bill.total.value.value - taxes - bill.round_off.value.value}, std::nullopt};
  }
  if (!known(bill.total) && known(bill.taxable)) {
    bill.total = {FieldState::Guessed, Paise{bill.taxable.value.value + taxes + bill.round_off.value.value}, std::nullopt};
  }
}

void addCheck(ReadBill& bill, std::string name, bool ok, std::string message) {
  bill.checks.push_back({std::move(name), ok, std::move(message)});
}

void checkTaxAtRate(ReadBill& bill, const ReadAmount& tax, const char* name, const char* label) {
  if (!known(tax) || !tax.rate_centi || !known(bill.taxable)) return;
  // Example: a taxable value of 100000 paise at 900 gives an expected 9000, rounded half away from
  // zero.
  const auto expected = scaleRoundingHalfAwayFromZero(bill.taxable.value, *tax.rate_centi, 10000);
  const bool ok = near(expected.value, tax.value.value, kRupee);
  addCheck(bill, name, ok,
           ok ? std::string(label) + " is its rate of the taxable value."
              : std::string(label) + " " + rupees(tax.value) + " is not " + formatRupees({*tax.rate_centi}) +
                    "% of the taxable value " + rupees(bill.taxable.value) + " (that is " + rupees(expected) + ").");
}

void crossCheck(ReadBill& bill) {
  const std::int64_t taxes = bill.cgst.value.value + bill.sgst.value.value + bill.igst.value.value;
  if (known(bill.cgst) || known(bill.sgst)) {
    // The check is added whenever either half is known. It fails when one half is missing or when
    // the halves differ by more than a paisa.
    const bool ok = known(bill.cgst) && known(bill.sgst) && near(bill.cgst.value.value, bill.sgst.value.value, 1);
    addCheck(bill, "halves", ok,
             ok ? "CGST and SGST are equal."
                : "CGST (" + rupees(bill.cgst.value) + ") and SGST (" + rupees(bill.sgst.value) + ") should be equal halves.");
  }
  if (known(bill.igst) && (known(bill.cgst) || known(bill.sgst))) {
    addCheck(bill, "tax_kind", false, "The bill charges IGST together with CGST/SGST; a supply is either local or interstate.");
  }
  checkTaxAtRate(bill, bill.cgst, "cgst_rate", "CGST");
  checkTaxAtRate(bill, bill.sgst, "sgst_rate", "SGST");
  checkTaxAtRate(bill, bill.igst, "igst_rate", "IGST");

  if (known(bill.taxable) && bill.taxable.value.value > 0 && taxes > 0) {
    // The bill's rate: its taxes over its taxable value, to the hundredth
    // of a percent, then the nearest rate the law knows.
    const auto centi = divideRoundingHalfAwayFromZero(static_cast<__int128>(taxes) * 10000, bill.taxable.value.value);
    std::optional<std::int64_t> nearest;
    for (const std::int64_t rate : {10, 25, 100, 150, 300, 500, 600, 1200, 1800, 2800, 4000}) {
      if (!gst::isKnownGstRate(rate)) continue;
      if (!nearest || std::llabs(rate - centi) < std::llabs(*nearest - centi)) nearest = rate;
    }
    const bool ok = nearest && near(scaleRoundingHalfAwayFromZero(bill.taxable.value, *nearest, 10000).value, taxes,
                                    2 * kRupee);
    if (ok) bill.gst_rate_centi = nearest;
    addCheck(bill, "gst_rate", ok,
             ok ? "The taxes are " + formatRupees({*nearest}) + "% of the taxable value."
                : "The taxes " + rupees({taxes}) + " are not a GST rate of the taxable value " +
                      rupees(bill.taxable.value) + ".");
  } else if (known(bill.taxable) && taxes == 0) {
    // Zero taxes set the rate to zero without adding a check.
    bill.gst_rate_centi = 0;
  }

  // Only a Found total is checked. The tolerance is one paisa when a round-off line was read and
  // 99 paise otherwise.
  if (bill.total.state == FieldState::Found && known(bill.taxable)) {
    const std::int64_t expected = bill.taxable.value.value + taxes + bill.round_off.value.value;
    // Without a round-off line the bill may still have rounded its total.
    const std::int64_t tolerance = known(bill.round_off) ? 1 : kRupee - 1;
    const bool ok = near(expected, bill.total.value.value, tolerance);
    addCheck(bill, "total", ok,
             ok ? "The total is the taxable value plus the taxes."
                : "The total " + rupees(bill.total.value) + " does not equal the taxable value plus the taxes (" +
                      rupees({expected}) + ").");
  }
  if (!bill.items.empty() && known(bill.taxable)) {
    Paise sum;
    bool lines_ok = true;
    for (const auto& item : bill.items) {
      sum += item.total;
      lines_ok = lines_ok && item.arithmetic_ok;
    }
    // Any item line with bad arithmetic fails the check before the sum is compared.
    const bool ok = lines_ok && near(sum.value, bill.taxable.value.value, kRupee);
    addCheck(bill, "items", ok,
             !lines_ok ? "An item line's quantity times rate is not its amount."
             : ok      ? "The item lines add up to the taxable value."
                       : "The item lines add up to " + rupees(sum) + ", not the taxable value " +
                        rupees(bill.taxable.value) + ".");
  }
}

}  // namespace

std::string_view fieldStateName(FieldState state) {
  switch (state) {
    case FieldState::Found: return "found";
    case FieldState::Guessed: return "guessed";
    case FieldState::Missing: return "missing";
  }
  return "missing";
}

bool ReadBill::allChecksPass() const {
  // With no checks at all, this returns true.
  return std::all_of(checks.begin(), checks.end(), [](const BillCheck& check) { return check.ok; });
}

// Returns only sightings that pass the check character, in the order first seen.
std::vector<std::string> findVerifiedGstins(std::string_view text) {
  std::vector<std::string> out;
  for (auto& sighting : gstinSightings(text)) {
    if (sighting.verified) out.push_back(std::move(sighting.gstin));
  }
  return out;
}

ReadBill readBillText(std::string_view text, std::string_view own_gstin) {
  ReadBill bill;
  const auto lines = linesOf(text);

  // The first verified GSTIN that is not the company's own becomes Found, and an earlier guess
  // moves to other_gstins. An unverified one is guessed only while nothing is known. All others go
  // to other_gstins.
  for (const auto& sighting : gstinSightings(text)) {
    const bool ours = !own_gstin.empty() && sighting.gstin == own_gstin;
    if (!ours && sighting.verified && bill.gstin.state != FieldState::Found) {
      if (!bill.gstin.value.empty()) bill.other_gstins.push_back(bill.gstin.value);
      bill.gstin = {FieldState::Found, sighting.gstin};
    } else if (!ours && !sighting.verified && bill.gstin.state == FieldState::Missing) {
      bill.gstin = {FieldState::Guessed, sighting.gstin};
    } else {
      bill.other_gstins.push_back(sighting.gstin);
    }
  }
  if (bill.gstin.state == FieldState::Guessed) {
    addCheck(bill, "gstin", false,
             "The GSTIN " + bill.gstin.value + " does not pass its check character; compare it with the paper.");
  }

  readSupplierName(bill, lines);
  for (const auto line : lines) {
    const auto low = lowered(line);
    readInvoiceNumber(bill, line, low);
    readDate(bill, line, low);
  }
  // Amount lines: the summary below the table (and above it on some
  // layouts); the item table's own rows carry no summary labels.
  for (const auto line : lines) {
    const auto low = lowered(line);
    if (isTableHeader(low)) continue;
    readAmountLine(bill, line, low);
  }
  // Items are read before fillGaps, which may sum them into the taxable value. crossCheck runs
  // last, on the filled figures.
  readItems(bill, lines);
  fillGaps(bill);
  crossCheck(bill);
  return bill;
}

}  // namespace tavrello::domain
