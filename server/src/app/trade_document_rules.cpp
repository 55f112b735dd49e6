/*
 * Shared helpers for saving orders, estimates and invoices. They include tolerant readers for
 * screen fields (trimmedText, fieldText, objectOf, readFigure) and lookups of a group's parent
 * chain, voucher type families, place of supply and numbering period. They also check the links
 * that tie an invoice to orders and a quotation. Each takes the caller's open Database. Only
 * recordInvoiceSources writes, and it validates every named order line and the quotation before
 * its single write.
 */
#include "app/trade_document_rules.hpp"
#include "app/invoice_sources.hpp"

#include <cmath>
#include <map>

#include "app/user_error.hpp"
#include "domain/decimal_figure.hpp"
#include "domain/echo_text.hpp"
#include "store/books_store.hpp"
#include "store/company_schema.hpp"
#include "store/trade_documents_store.hpp"
#include "store/vouchers_store.hpp"

namespace tavrello::app {

using nlohmann::json;

// Whitespace here means space, tab, CR and LF. "  12 \n" gives "12", and text made only of these
// characters gives "".
std::string trimmedText(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string fieldText(const json& record, const char* name) {
  if (!record.is_object()) return "";
  const auto found = record.find(name);
  if (found == record.end() || found->is_null()) return "";
  if (found->is_string()) return found->get<std::string>();
  // dump writes an integer without a decimal point, so 42 gives "42".
  if (found->is_number_integer()) return found->dump();
  if (found->is_number_float()) {
    const double number = found->get<double>();
    // A float counts only when it is whole and below 1e15 in size: 12.0 gives "12", while 12.5
    // falls through to "". Booleans, arrays and objects also give "".
    if (number == std::floor(number) && std::fabs(number) < 1e15) return std::to_string(static_cast<std::int64_t>(number));
  }
  return "";
}

json objectOf(const std::string& text) {
  auto value = json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Bad JSON or non-object JSON becomes an empty object, so callers can use find() and value() on
  // the result without checking it first.
  return value.is_object() ? value : json::object();
}

// micro is written only on Ok. On Absent or Bad the caller's value stays as it was, so checkLines,
// which starts its figures at 0, reads an absent rate as zero.
FigureRead readFigure(const json& record, const char* name, std::int64_t& micro) {
  const auto found = record.find(name);
  if (found == record.end() || found->is_null()) return FigureRead::Absent;
  std::optional<std::int64_t> read;
  if (found->is_number()) {
    read = domain::numberToMicro(found->get<double>());
  } else if (found->is_string()) {
    const auto text = trimmedText(found->get<std::string>());
    // Blank text is treated as absent, like null, not as bad.
    if (text.empty()) return FigureRead::Absent;
    read = domain::decimalTextToMicro(text);
  }
  // A value of any other JSON type, such as a boolean, leaves read empty and is reported as Bad.
  if (!read) return FigureRead::Bad;
  micro = *read;
  return FigureRead::Ok;
}

bool underDebtorsOrCreditors(store::Database& db, const std::string& group_name) {
  std::map<std::string, std::string> parents;
  for (const auto& group : store::listLedgerGroups(db)) parents[group.name] = group.parent_name;
  std::string name = group_name;
  // The walk stops after 64 steps, so a loop in the parent names cannot run forever. A group
  // missing from the list ends the walk with false. The test is a substring match, so "Sundry
  // Debtors" qualifies, and so does any group whose name merely contains either word.
  for (int depth = 0; depth < 64 && !name.empty(); ++depth) {
    if (name.find("Debtor") != std::string::npos || name.find("Creditor") != std::string::npos) return true;
    const auto found = parents.find(name);
    if (found == parents.end()) return false;
    name = found->second;
  }
  return false;
}

std::vector<std::int64_t> typeIdsUnder(store::Database& db, const std::string& type) {
  std::vector<std::int64_t> ids;
  for (const auto& row : store::listVoucherTypes(db)) {
    // Both the named type and every type whose parent_type is that name are collected, in the
    // order listVoucherTypes returns them.
    if (row.name == type || row.parent_type == type) ids.push_back(row.id);
  }
  return ids;
}

domain::SupplyPlace supplyOf(store::Database& db, const store::LedgerRow& party) {
  const auto info = store::readAllCompanyInfo(db);
  const auto info_text = [&](const char* key) {
    const auto found = info.find(key);
    return found == info.end() ? std::string() : found->second;
  };
  // A company key missing from the info reaches homeStateCode as empty text.
  const auto home = domain::homeStateCode(info_text("gstin"), info_text("state"));
  // The party's gstin, state, country and registration type come from its extras; any missing one
  // is empty text.
  const json record = objectOf(party.extra_json);
  const auto gstin = fieldText(record, "gstin");
  const auto state = fieldText(record, "state");
  const auto country = fieldText(record, "country");
  const auto registration = fieldText(record, "registration_type");
  return domain::supplyPlaceOf({gstin, state, country, registration}, home);
}

domain::NumberingPeriod numberingPeriodOf(const store::VoucherTypeRow& type, const domain::Date& day) {
  const auto extra = objectOf(type.extra_json);
  // Only the exact text "Continuous" turns yearly numbering off. An absent key or any other value
  // numbers by year.
  const bool yearly = extra.value("numbering_period", std::string("Yearly")) != "Continuous";
  return domain::numberingPeriodFor(day, yearly);
}

std::optional<std::int64_t> quotationNamed(store::Database& db, const json& body, std::int64_t party_id) {
  const auto number = trimmedText(fieldText(body, "quotation_no"));
  if (number.empty()) return std::nullopt;
  // The number is looked up only among Quotation and the types whose parent is Quotation.
  const auto id = store::tradeDocumentIdByNumber(db, number, typeIdsUnder(db, "Quotation"));
  if (!id) refuseInput("There is no quotation numbered " + domain::echoed(number) + ". Nothing was saved.");
  // The id came from the lookup above, so the document is taken as found.
  const auto quotation = store::findTradeDocument(db, *id);
  if (quotation->party_ledger_id != party_id) {
    refuseInput("Quotation " + quotation->doc_no + " was made out to " + quotation->party_name +
                ", not to this party. Nothing was saved.");
  }
  return id;
}

void recordInvoiceSources(store::Database& db, std::int64_t voucher_id, const std::string& invoice_parent_type,
                          std::int64_t party_id, const json& items, const std::string& quotation_no) {
  // Only sales and purchase invoices have an order type. On any other invoice, a line that names
  // an order is refused.
  const char* order_type = invoice_parent_type == "Sales"      ? "Sales Order"
                           : invoice_parent_type == "Purchase" ? "Purchase Order"
                                                               : nullptr;
  const auto lines = store::voucherLines(db, voucher_id);  // in the body's order
  std::vector<store::Fulfilment> fulfilments;
  // Body items and stored lines are paired by index, which holds because the lines keep the body's
  // order. Items beyond the stored lines are not checked.
  for (std::size_t i = 0; i < items.size() && i < lines.size(); ++i) {
    const auto sent = trimmedText(fieldText(items[i], "order_line_id"));
    // A line that names no order line links to nothing.
    if (sent.empty()) continue;
    const std::string label = "Line " + std::to_string(i + 1);
    if (!order_type) refuseInput(label + ": only sales and purchase invoices fulfil orders. Nothing was saved.");
    const auto line_id = idOf(items[i]["order_line_id"]);
    const auto order_line = line_id ? store::findOrderLine(db, *line_id) : std::nullopt;
    if (!order_line || order_line->kind != "order") refuseInput(label + ": the order line it names does not exist.");
    if (order_line->parent_type != order_type) {
      refuseInput(label + ": " + order_line->doc_no + " is not a " + order_type + ". Nothing was saved.");
    }
    if (order_line->party_ledger_id != party_id) {
      refuseInput(label + ": order " + order_line->doc_no + " is another party's. Nothing was saved.");
    }
    if (lines[i].item_id != order_line->item_id) {
      refuseInput(label + ": the item is not the one ordered on " + order_line->doc_no + ". Nothing was saved.");
    }
    // Each fulfilment records the 1-based invoice line number, the order line and the invoiced
    // quantity in milli units.
    fulfilments.push_back({static_cast<std::int64_t>(i + 1), *line_id, lines[i].qty_milli});
  }
  std::optional<std::int64_t> quotation;
  if (!trimmedText(quotation_no).empty()) {
    if (invoice_parent_type != "Sales") refuseInput("Only a sales invoice is made from a quotation. Nothing was saved.");
    // The text is wrapped as a one-field body so quotationNamed applies its own existence and
    // party checks.
    quotation = quotationNamed(db, json{{"quotation_no", quotation_no}}, party_id);
  }
  // Every refusal above comes before this one write, so a refused invoice changes none of its
  // links.
  store::replaceInvoiceLinks(db, voucher_id, fulfilments, quotation);
}

}  // namespace tavrello::app
