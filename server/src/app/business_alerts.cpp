/*
 * Builds the dashboard's alert list for one company. alerts() opens the company and, inside one
 * reader call, loads the ledger classes once and runs three checks on the books (negative cash,
 * stock, overdue receivables), each answering one alert or nothing. GST returns due soon are then
 * added from the calendar alone, outside the reader. When nothing at all was added, a single
 * success alert stands in. The helpers only format money, counts, dates and quantities for the
 * messages.
 */
#include "app/business_alerts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "app/open_company.hpp"
#include "app/party_terms.hpp"
#include "app/report_basis.hpp"
#include "domain/calendar.hpp"
#include "domain/money.hpp"
#include "domain/report_rules.hpp"
#include "store/reports_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

// Paise go through the Indian rupee formatter, and the rupee sign is put in front.
std::string money(std::int64_t paise) { return "₹ " + domain::formatRupeesIndian({paise}); }

// The count is always printed, and only exactly 1 picks the singular, so zero reads "0 items are".
std::string plural(std::size_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string readableDate(const domain::Date& date) {
  return std::to_string(date.day) + " " + std::string(domain::shortMonthName(date.month)) + " " +
         std::to_string(date.year);
}

// Parses without exceptions: malformed text or a non-object value (an array, a number) becomes an
// empty object, so later value() lookups fall back to their defaults.
json objectOf(const std::string& text) {
  auto value = json::parse(text, nullptr, false);
  return value.is_object() ? value : json::object();
}

// A quantity in thousandths as the item list shows it: 12, 2.5, -0.125.
json quantity(std::int64_t qty_milli) {
  // Whole quantities stay integers so the JSON shows 12 rather than 12.0; 2500 becomes 2.5 and
  // -125 becomes -0.125, because -125 % 1000 is -125 in C++.
  if (qty_milli % 1000 == 0) return qty_milli / 1000;
  return static_cast<double>(qty_milli) / 1000.0;
}

// Items whose type_of_supply is "Services" are skipped, and every other item at zero or less is
// listed; a single negative item turns the whole alert Critical.
std::optional<json> stockAlert(store::Database& db) {
  json items = json::array();
  bool negative = false;
  for (const auto& item : store::itemStocks(db)) {
    if (objectOf(item.extra_json).value("type_of_supply", std::string()) == "Services") continue;
    if (item.qty_milli > 0) continue;
    negative = negative || item.qty_milli < 0;
    items.push_back({{"item_name", item.name}, {"current_stock", quantity(item.qty_milli)}});
  }
  if (items.empty()) return std::nullopt;
  return json{{"id", "stock-out"},
              {"type", negative ? "Critical" : "Warning"},
              {"icon", "📦"},
              {"title", negative ? "Negative stock" : "Out of stock"},
              {"msg", plural(items.size(), "item is", "items are") +
                          " at or below zero stock. Sales of these need a purchase or stock entry first."},
              {"itemsList", items}};
}

// Only bills with a positive pending amount under sundry debtors count. The due date is due_date,
// or failing that the bill date plus the party's credit days; a bill with neither date is dropped.
// For example, bill day 100 with 30 credit days is due on day 130, and on day 140 it is 10 days
// late.
std::optional<json> overdueAlert(store::Database& db, const LedgerClasses& classes, const domain::Date& today) {
  const auto today_number = domain::dayNumber(today);
  std::int64_t total = 0;
  std::size_t bills = 0;
  std::set<std::int64_t> parties;
  std::int64_t oldest_days = 0;
  std::string oldest_party;
  for (const auto& bill : store::openBills(db)) {
    if (bill.pending_paise <= 0 || !classes.under(bill.ledger_id, "sundry_debtors")) continue;
    const auto* ledger = classes.find(bill.ledger_id);
    if (!ledger) continue;
    std::optional<domain::Date> due = domain::parseIsoDate(bill.due_date);
    if (!due) {
      const auto billed = domain::parseIsoDate(bill.bill_date);
      if (!billed) continue;
      due = domain::dateOfDayNumber(domain::dayNumber(*billed) + partyTermsOf(ledger->extra_json).credit_days);
    }
    const auto days_late = today_number - domain::dayNumber(*due);
    // A bill due today is 0 days late and is not yet overdue.
    if (days_late <= 0) continue;
    total += bill.pending_paise;
    ++bills;
    parties.insert(bill.ledger_id);
    // The strict comparison keeps the first-seen party when several bills are equally late.
    if (days_late > oldest_days) {
      oldest_days = days_late;
      oldest_party = ledger->name;
    }
  }
  if (bills == 0) return std::nullopt;
  // Critical only past 90 days; a delay of exactly 90 days stays Warning.
  return json{{"id", "overdue-receivables"},
              {"type", oldest_days > 90 ? "Critical" : "Warning"},
              {"icon", "⏰"},
              {"title", "Overdue receivables"},
              {"msg", plural(bills, "bill", "bills") + " of " + plural(parties.size(), "party", "parties") +
                          " past the credit days: " + money(total) + " to collect. Longest overdue: " +
                          oldest_party + ", " + plural(static_cast<std::size_t>(oldest_days), "day", "days") +
                          "."}};
}

// The balance is the opening balance plus postings over a range open at the start and ending at
// `today`; a negative sum is a credit balance. For ledgers at -500 and -200 paise, the shortfall
// is 700 and both names are joined with a comma.
std::optional<json> negativeCashAlert(store::Database& db, const LedgerClasses& classes, const std::string& today) {
  const auto posted = store::postedByLedger(db, {}, {"", today});
  std::vector<std::string> short_ledgers;
  std::int64_t shortfall = 0;
  for (const auto& ledger : classes.ledgers()) {
    if (!classes.under(ledger.id, "cash_in_hand")) continue;
    const auto found = posted.find(ledger.id);
    const auto balance = ledger.opening_paise + (found != posted.end() ? found->second : 0);
    if (balance >= 0) continue;
    short_ledgers.push_back(ledger.name);
    shortfall -= balance;
  }
  if (short_ledgers.empty()) return std::nullopt;
  std::string names;
  for (const auto& name : short_ledgers) names += (names.empty() ? "" : ", ") + name;
  return json{{"id", "negative-cash"},
              {"type", "Critical"},
              {"icon", "💸"},
              {"title", "Cash balance negative"},
              {"msg", names + " shows " + money(shortfall) +
                          " Cr. Cash cannot go below zero: a receipt is missing or a payment is dated too early."}};
}

}  // namespace

json BusinessAlerts::alerts(std::int64_t company_id, const std::string& today_text) const {
  // An unparseable date falls back to 2000-01-01 for the overdue and return checks, while the cash
  // check still receives the raw text.
  const auto today = domain::parseIsoDate(today_text).value_or(domain::Date{2000, 1, 1});
  const auto company = openCompany(databases_, company_id);
  json alerts = json::array();
  company->withReader([&](store::Database& db) {
    const auto classes = LedgerClasses::load(db);
    // All three checks run into the initializer list before any is pushed, and the list's order is
    // the order shown on the dashboard.
    for (auto alert : {negativeCashAlert(db, classes, today_text), stockAlert(db), overdueAlert(db, classes, today)}) {
      if (alert) alerts.push_back(std::move(*alert));
    }
  });
  for (const auto& due : domain::returnsDueSoon(today)) {
    // A days_left of 0 reads "today", 1 reads "tomorrow", and 4 reads "in 4 days".
    const std::string when = due.days_left == 0   ? "today"
                             : due.days_left == 1 ? "tomorrow"
                                                  : "in " + std::to_string(due.days_left) + " days";
    // Two days left or fewer is a Warning; otherwise the alert is Info.
    alerts.push_back({{"id", "return-due-" + due.form},
                      {"type", due.days_left <= 2 ? "Warning" : "Info"},
                      {"icon", "🏛️"},
                      {"title", due.form + " due " + when},
                      {"msg", due.form + " for " + due.period + " is due on " + readableDate(due.due) + "."}});
  }
  // Shown only when no check and no return produced anything.
  if (alerts.empty()) {
    alerts.push_back({{"id", "all-clear"},
                      {"type", "Success"},
                      {"icon", "✅"},
                      {"title", "Books look healthy"},
                      {"msg", "No item is out of stock, no receivable is overdue, cash is not negative and no GST "
                              "return is due in the next five days."}});
  }
  return alerts;
}

}  // namespace tavrello::app
