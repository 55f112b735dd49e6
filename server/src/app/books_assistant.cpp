/*
 * Answers a chat question about one company's books. `ask` reads the question's intent and refuses
 * it when the session can open none of the report screens behind it. Otherwise it hands the
 * question to one handler per intent. Each handler calls the report service that intent's screen
 * uses, takes its figures out of that report's JSON, sums money in integer paise and builds the
 * reply with answerOf. Every reply therefore has intent, understood, answer text and figures in
 * rupees. A period the question leaves unsaid defaults per handler: today for sales, this month
 * for GST, this year for top customers.
 */
#include "app/books_assistant.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "app/open_company.hpp"
#include "app/report_basis.hpp"
#include "app/screen_rights.hpp"
#include "app/user_error.hpp"
#include "domain/dictation.hpp"
#include "domain/money.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;
using domain::QuestionIntent;
using domain::QuestionPeriod;

// Report figures arrive as JSON rupees; sums are made in paise.
std::int64_t paiseOf(const json& rupees) {
  // A missing, null or text figure counts as zero rather than failing the answer.
  if (!rupees.is_number()) return 0;
  // For example 150.25 rupees becomes 15025 paise. When the conversion gives no value, zero is
  // used as well.
  const auto paise = domain::rupeesFromJsonNumberRoundingHalfAwayFromZero(rupees.get<double>());
  return paise ? paise->value : 0;
}

// Every amount in an answer's text goes through here, so it shows the rupee sign and Indian digit
// grouping.
std::string money(std::int64_t paise) { return "₹" + domain::formatRupeesIndian({paise}); }

// Uses default stream formatting, so 12.0 prints as "12" and 2.5 as "2.5".
std::string quantityText(double quantity) {
  std::ostringstream out;
  out << quantity;
  return out.str();
}

// `understood` is always true here. Only the unknown-intent reply in ask sets it false.
json answerOf(const char* intent, std::string text, json figures = json::object()) {
  return {{"intent", intent}, {"understood", true}, {"answer", std::move(text)}, {"figures", std::move(figures)}};
}

// Whole words of `text`, lower case, for finding a full name in it.
std::set<std::string> lowerWords(const std::string& text) {
  // For example "Ramesh Traders, Pune" gives {"ramesh", "traders", "pune"}.
  std::set<std::string> words;
  std::string word;
  // The appended space ends the last word, so it is flushed like the others.
  for (const char c : text + " ") {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above count as word characters and are kept unchanged, so UTF-8 letters
    // stay inside words. Only ASCII letters are lowered.
    if (byte >= 0x80 || std::isalnum(byte)) {
      word += static_cast<char>(byte < 0x80 ? std::tolower(byte) : byte);
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  return words;
}

// The name the question means: the dictation matcher on the question's
// name words first; else the one name whose every word the question says.
std::optional<std::size_t> nameInQuestion(const std::string& subject, const std::string& text,
                                          const std::vector<std::string>& names, domain::MasterKind kind) {
  // The question's subject is tried first. When it is empty or the matcher finds nothing, the
  // fallback below scans the whole question text.
  if (!subject.empty()) {
    if (const auto match = domain::matchMasterName(subject, names, kind)) return match;
  }
  const auto said = lowerWords(text);
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto words = lowerWords(names[i]);
    // A name qualifies only when each of its words appears in the question, in any order. A name
    // with no words is skipped so that it cannot match every question.
    if (words.empty() || !std::all_of(words.begin(), words.end(), [&](const auto& w) { return said.contains(w); })) {
      continue;
    }
    // Returning nothing on a second fit means an ambiguous question gets the "not found" reply
    // instead of the wrong party's balance.
    if (found) return std::nullopt;  // two names fit: say neither
    found = i;
  }
  return found;
}

bool isNormalSale(const json& entry) {
  // Cancelled, optional and post-dated vouchers, and vouchers of other kinds, are left out. sales
  // and topCustomers both use this test, so their totals agree.
  return entry.value("status", "") == "normal" && entry.value("parent_type", "") == "Sales";
}

std::string rangeText(const domain::DayRange& range) {
  const auto from = domain::formatIsoDate(range.from);
  const auto to = domain::formatIsoDate(range.to);
  // A single day prints once, for example "2025-04-01". A span prints as "2025-04-01 to
  // 2025-04-30".
  return from == to ? from : from + " to " + to;
}

// The screens whose report answers the intent: a Staff user needs one of
// them, exactly as for the report call itself. The ledger statement is
// open to every user.
std::vector<std::string_view> reportScreensOf(QuestionIntent intent) {
  switch (intent) {
    case QuestionIntent::Sales:
    case QuestionIntent::TopCustomers: return {"DaybookReport", "Registers"};
    case QuestionIntent::GstPayable: return {"GstReports"};
    case QuestionIntent::ItemStock:
    case QuestionIntent::LowStock: return {"StockSummary"};
    case QuestionIntent::OverdueBills: return {"Registers", "OutstandingReport", "InterestCalculation"};
    // PartyBalance and Unknown return an empty list, and ask skips the access check for an empty
    // list.
    default: return {};
  }
}

}  // namespace

std::string notUnderstoodAnswer() {
  // The examples mix Hindi and English because the question reader understands both.
  return "Sorry Boss, I did not understand that question. 🤔 I can answer questions about your books like:\n"
         "• \"aaj ki sale kitni hui\" (today's sales)\n"
         "• \"Ramesh ka balance\" (a party's balance)\n"
         "• \"kaunsa maal khatam ho raha hai\" (items running out)\n"
         "• \"GST payable this month\"\n"
         "• \"top 5 customers this year\"\n"
         "• \"overdue bills\"";
}

json BooksAssistant::ask(std::int64_t company_id, const Session& session, const std::string& text,
                         const domain::Date& today) const {
  // The access check runs before any report is read, so a refused question never touches the
  // books.
  const auto question = domain::readBooksQuestion(text);
  if (const auto screens = reportScreensOf(question.intent); !screens.empty()) {
    // Having any one of the listed screens is enough.
    const bool allowed = std::any_of(screens.begin(), screens.end(),
                                     [&](std::string_view screen) { return mayOpenScreen(session, screen); });
    if (!allowed) {
      return {{"intent", "refused"}, {"understood", true}, {"figures", json::object()},
              {"answer", "🔒 Your user cannot open the report this question needs. Ask your Admin for access."}};
    }
  }
  switch (question.intent) {
    case QuestionIntent::Sales: return sales(company_id, question, today);
    case QuestionIntent::PartyBalance: return partyBalance(company_id, question, text, today);
    case QuestionIntent::GstPayable: return gstPayable(company_id, question, today);
    case QuestionIntent::ItemStock: return itemStock(company_id, question, today);
    case QuestionIntent::LowStock: return lowStock(company_id, today);
    case QuestionIntent::TopCustomers: return topCustomers(company_id, question, today);
    case QuestionIntent::OverdueBills: return overdueBills(company_id, today);
    // Unknown breaks out of the switch to the not-understood reply below. The switch has no
    // default, so every intent needs its own case here.
    case QuestionIntent::Unknown: break;
  }
  return {{"intent", "unknown"}, {"understood", false}, {"answer", notUnderstoodAnswer()},
          {"figures", json::object()}};
}

// The sales total is what the day book lists: every normal voucher of the
// Sales kind dated in the period, at its total.
json BooksAssistant::sales(std::int64_t company_id, const domain::BooksQuestion& question,
                           const domain::Date& today) const {
  // Today is the default period. When the question names no period, the day book range is just
  // today.
  const auto range = domain::periodDays(question.period, QuestionPeriod::Today, today);
  const auto book = reports_.daybook.daybook(company_id, domain::formatIsoDate(range.from),
                                             domain::formatIsoDate(range.to), "ALL", DaybookDetail::Full);
  std::int64_t total = 0;
  int count = 0;
  for (const auto& entry : book.entries) {
    if (!isNormalSale(entry)) continue;
    total += paiseOf(entry["total_amount"]);
    ++count;
  }
  // periodName gets Today instead of Unsaid, so the text names the period that was actually used.
  const auto period = domain::periodName(question.period == QuestionPeriod::Unsaid ? QuestionPeriod::Today
                                                                                    : question.period);
  return answerOf("sales",
                  "📈 Sales " + std::string(period) + " (" + rangeText(range) + "): " + money(total) + " from " +
                      std::to_string(count) + (count == 1 ? " invoice." : " invoices."),
                  {{"sales", domain::toJsonRupees({total})}, {"vouchers", count},
                   {"from", domain::formatIsoDate(range.from)}, {"to", domain::formatIsoDate(range.to)}});
}

json BooksAssistant::partyBalance(std::int64_t company_id, const domain::BooksQuestion& question,
                                  const std::string& text, const domain::Date& today) const {
  std::vector<std::string> names;
  // The candidate names are the names of every ledger, read in one read transaction. The statement
  // call below gets the matched name.
  openCompany(databases_, company_id)->withReader([&](store::Database& db) {
    const auto classes = LedgerClasses::load(db);
    for (const auto& ledger : classes.ledgers()) names.push_back(ledger.name);
  });
  // For example a question "Ramesh ka balance" with ledgers "Ramesh Traders" and "Ramesh Steel"
  // gives no word-subset match, because neither name's words are all in the question. The reply
  // then asks for the full name.
  const auto match = nameInQuestion(question.subject, text, names, domain::MasterKind::Party);
  if (!match) {
    return answerOf("party_balance",
                    "I could not find a party named \"" + question.subject +
                        "\" in this company's books. Say the party's name as it is in your ledgers, for example "
                        "\"Ramesh Traders ka balance\".");
  }
  const auto statement =
      reports_.ledger_statement.statement(company_id, std::nullopt, names[*match], "", domain::formatIsoDate(today));
  const auto closing = paiseOf(statement.summary["closing_balance"]);
  // When the report omits the side, "Dr" is assumed. Dr is shown as receivable, and any other side
  // as payable.
  const std::string side = statement.summary.value("closing_type", "Dr");
  return answerOf("party_balance",
                  "📒 " + names[*match] + ": closing balance " + money(closing) + " " + side + " as on " +
                      domain::formatIsoDate(today) + (side == "Dr" ? " (receivable)." : " (payable)."),
                  {{"party", names[*match]}, {"closing_balance", domain::toJsonRupees({closing})},
                   {"closing_type", side}});
}

// Net payable as the GSTR-3B set-off leaves it: the cash still owed per
// head once credit is used in the law's order.
json BooksAssistant::gstPayable(std::int64_t company_id, const domain::BooksQuestion& question,
                                const domain::Date& today) const {
  // The GST report is cut to the period's days, with this month as the default.
  const auto range = domain::periodDays(question.period, QuestionPeriod::ThisMonth, today);
  const auto report = reports_.gst_returns.report(company_id, domain::formatIsoDate(range.from),
                                                  domain::formatIsoDate(range.to), "ALL");
  // Only the cash left to pay after the 3B credit set-off is summed. Credit itself is not reported
  // here.
  const auto& cash = report["gstr3b"]["cash"];
  std::int64_t total = 0;
  // A head missing from the report adds zero through paiseOf.
  for (const char* head : {"igst", "cgst", "sgst", "cess"}) total += paiseOf(cash[head]);
  return answerOf("gst_payable",
                  "🏛️ GST payable in cash for " + rangeText(range) + ": " + money(total) + " (IGST " +
                      money(paiseOf(cash["igst"])) + ", CGST " + money(paiseOf(cash["cgst"])) + ", SGST " +
                      money(paiseOf(cash["sgst"])) + ", Cess " + money(paiseOf(cash["cess"])) +
                      "), after setting off input tax credit.",
                  {{"net_payable", domain::toJsonRupees({total})}, {"from", domain::formatIsoDate(range.from)},
                   {"to", domain::formatIsoDate(range.to)}});
}

json BooksAssistant::itemStock(std::int64_t company_id, const domain::BooksQuestion& question,
                               const domain::Date& today) const {
  // The stock summary is taken as on today. The fields are passed in braces because their names
  // are not shown here.
  const json summary = reports_.stock.summary(company_id, {"", domain::formatIsoDate(today), "ALL"});
  std::vector<std::string> names;
  // names keeps the report's line order, so the matched index below also selects the same report
  // line.
  for (const auto& line : summary["lines"]) names.push_back(line.value("item_name", ""));
  const auto match = question.subject.empty()
                         ? std::nullopt
                         : domain::matchMasterName(question.subject, names, domain::MasterKind::Item);
  // With no item named, or no item found, the reply falls back to the running-out list, and its
  // intent reads "low_stock".
  if (!match) return lowStock(company_id, today);
  const auto& line = summary["lines"][*match];
  // The quantity stays a double, because stock quantities can be fractional.
  const double closing = line.value("closing", 0.0);
  return answerOf("item_stock",
                  "📦 " + names[*match] + ": " + quantityText(closing) + " " + line.value("unit", "") +
                      " in stock as on " + domain::formatIsoDate(today) + ".",
                  {{"item", names[*match]}, {"closing", closing}});
}

json BooksAssistant::lowStock(std::int64_t company_id, const domain::Date& today) const {
  const json plan = reports_.restock.plan(company_id, today);
  // raw_data holds the items the restock plan flags. When it is empty, the reply quotes the
  // planner's rate window and alert horizon, so the text follows those constants.
  const auto& items = plan["raw_data"];
  if (items.empty()) {
    return answerOf("low_stock", "🎉 No item is running out: at the last " +
                                     std::to_string(RestockPlanner::kRateWindowDays) +
                                     " days' sales every item has stock for at least " +
                                     std::to_string(RestockPlanner::kAlertDays) + " days.",
                    {{"items", 0}});
  }
  std::string text = "🚨 " + std::to_string(items.size()) + " item(s) running out:";
  // Every flagged item is listed, with no cap. Missing fields print as empty text or 0.
  for (const auto& item : items) {
    text += "\n• " + item.value("item_name", "") + ": " + quantityText(item.value("current_stock", 0.0)) + " " +
            item.value("unit", "") + " left, runs out by " + item.value("run_out_date", "") + "; order " +
            quantityText(item.value("suggested_qty", 0.0)) + " from " + item.value("supplier", "");
  }
  return answerOf("low_stock", text, {{"items", items.size()}});
}

// Sales by party over the period, from the same day book entries as the
// sales total.
json BooksAssistant::topCustomers(std::int64_t company_id, const domain::BooksQuestion& question,
                                  const domain::Date& today) const {
  // Top customers default to this year, a wider window than sales.
  const auto range = domain::periodDays(question.period, QuestionPeriod::ThisYear, today);
  const auto book = reports_.daybook.daybook(company_id, domain::formatIsoDate(range.from),
                                             domain::formatIsoDate(range.to), "ALL", DaybookDetail::Full);
  std::map<std::string, std::int64_t> by_party;
  for (const auto& entry : book.entries) {
    // Sales are grouped by the entry's particulars text. Two parties whose vouchers show the same
    // particulars end up in one bucket.
    if (isNormalSale(entry)) by_party[entry.value("particulars", "")] += paiseOf(entry["total_amount"]);
  }
  std::vector<std::pair<std::string, std::int64_t>> ranked(by_party.begin(), by_party.end());
  // The map has already ordered parties by name, and a stable sort keeps that order. Equal totals
  // therefore stay in alphabetical order.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  // Keeps only the number of customers the question asked for. With three parties and "top 5", all
  // three are shown and the text says "Top 3".
  if (ranked.size() > static_cast<std::size_t>(question.count)) ranked.resize(static_cast<std::size_t>(question.count));
  if (ranked.empty()) return answerOf("top_customers", "No sales in " + rangeText(range) + " yet.", {{"customers", json::array()}});
  std::string text = "🏆 Top " + std::to_string(ranked.size()) + " customers (" + rangeText(range) + "):";
  json customers = json::array();
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    text += "\n" + std::to_string(i + 1) + ". " + ranked[i].first + ": " + money(ranked[i].second);
    customers.push_back({{"party", ranked[i].first}, {"sales", domain::toJsonRupees({ranked[i].second})}});
  }
  return answerOf("top_customers", text, {{"customers", customers}});
}

// The receivable bills past their due date, as the outstanding report
// shows them today.
json BooksAssistant::overdueBills(std::int64_t company_id, const domain::Date& today) const {
  const auto day = domain::formatIsoDate(today);
  // Today is both the report's end date and the date overdue days are counted against.
  const json report = reports_.outstanding.report(company_id, "", day, "ALL", day);
  struct Overdue {
    std::string party, ref_no;
    std::int64_t paise;
    int days;
  };
  std::vector<Overdue> bills;
  std::int64_t total = 0;
  for (const auto& party : report["parties"]) {
    // Payable parties are skipped: only money owed to the company counts as an overdue bill.
    if (party.value("type", "") != "Receivable") continue;
    for (const auto& bill : party["bills"]) {
      // Bills with no integer overdue count, or not yet past due, are skipped.
      if (!bill["overdue_days"].is_number_integer() || bill["overdue_days"].get<int>() <= 0) continue;
      const auto pending = paiseOf(bill["pending_amount"]);
      // Settled or over-paid bills, with pending of zero or less, are skipped so the total stays a
      // debt.
      if (pending <= 0) continue;
      bills.push_back({party.value("party_name", ""), bill.value("ref_no", ""), pending, bill["overdue_days"].get<int>()});
      total += pending;
    }
  }
  if (bills.empty()) return answerOf("overdue_bills", "✅ No customer bill is overdue today.", {{"bills", 0}, {"total", 0}});
  // Largest pending amount first. Bills with equal amounts keep the report's order.
  std::stable_sort(bills.begin(), bills.end(), [](const Overdue& a, const Overdue& b) { return a.paise > b.paise; });
  std::string text = "⏰ " + std::to_string(bills.size()) + " overdue bill(s), " + money(total) + " in all:";
  // The text lists at most 10 bills. The count and total still cover every overdue bill, so the
  // figures can exceed what is listed.
  for (std::size_t i = 0; i < bills.size() && i < 10; ++i) {
    text += "\n• " + bills[i].party + " (" + bills[i].ref_no + "): " + money(bills[i].paise) + ", " +
            std::to_string(bills[i].days) + " days late";
  }
  return answerOf("overdue_bills", text, {{"bills", bills.size()}, {"total", domain::toJsonRupees({total})}});
}

}  // namespace tavrello::app
