/*
 * Posts vouchers and computes from them the trial balance and the next voucher number. postVoucher
 * checks the date and status first, then checks every ledger and item inside one writer
 * transaction before the store writes the voucher. trialBalance first promotes post-dated vouchers
 * that have fallen due, through catchUpPostDated, which records per company the day it last did
 * so. Numbering reads the voucher type's extra JSON, builds its rules with rulesOf, and counts the
 * numbers already used in the numbering period. nextNumberIn takes a caller-held database, so a
 * save can number its voucher inside the same transaction.
 */
#include "app/books_service.hpp"

#include <cstdlib>

#include "app/open_company.hpp"
#include "app/user_error.hpp"
#include "domain/echo_text.hpp"
#include "domain/calendar.hpp"
#include "domain/money.hpp"
#include "domain/numbering.hpp"
#include "platform/clock.hpp"
#include "store/masters_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

std::vector<domain::NumberingRule> rulesOf(const json& extra) {
  std::vector<domain::NumberingRule> rules;
  auto list = extra.value("numbering_rules", json::array());
  // The rules arrive either as an array or as a string holding a JSON array. A string that fails
  // to parse becomes a discarded value and yields no rules instead of throwing.
  if (list.is_string()) list = json::parse(list.get<std::string>(), nullptr, false);
  if (!list.is_array()) return rules;
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    domain::NumberingRule rule;
    if (entry.contains("applicable_from") && entry["applicable_from"].is_string()) {
      rule.applicable_from = entry["applicable_from"].get<std::string>();
    }
    // A missing starting number leaves a null, which matches none of the branches below.
    const auto& start = entry.contains("starting_number") ? entry["starting_number"] : json();
    if (start.is_number_integer()) {
      rule.start = start.get<std::int64_t>();
    } else if (start.is_number()) {
      // Fractional numbers are truncated, so 5.9 becomes 5.
      rule.start = static_cast<std::int64_t>(start.get<double>());
    } else if (start.is_string()) {
      // atoll reads leading digits: "007" gives 7, and text with no leading digits gives 0.
      rule.start = std::atoll(start.get<std::string>().c_str());  // integer value of the typed text
    }
    // Any start below 1, including the 0 from unreadable text, is raised to 1.
    if (rule.start < 1) rule.start = 1;
    if (entry.contains("prefix") && entry["prefix"].is_string()) rule.prefix = entry["prefix"].get<std::string>();
    if (entry.contains("suffix") && entry["suffix"].is_string()) rule.suffix = entry["suffix"].get<std::string>();
    rules.push_back(std::move(rule));
  }
  return rules;
}

}  // namespace

std::int64_t BooksService::postVoucher(std::int64_t company_id, store::VoucherDraft voucher) {
  const auto day = domain::parseIsoDate(voucher.date);
  // refuseInput does not return here. The dereference of day below relies on that.
  if (!day) refuseInput("The voucher date must be a date like 2025-04-01.");
  // The stored date is rewritten in the canonical ISO form that parseIsoDate accepted.
  voucher.date = domain::formatIsoDate(*day);
  if (voucher.status != "normal" && voucher.status != "cancelled" && voucher.status != "optional" &&
      voucher.status != "post-dated") {
    refuseInput("A voucher's status must be normal, cancelled, optional or post-dated.");
  }
  const auto company = openCompany(databases_, company_id);
  try {
    // All existence checks run in the same writer transaction as the insert, so a ledger or item
    // cannot vanish between check and write.
    return company->withWriter([&](store::Database& db) {
      for (const auto& line : voucher.postings) {
        if (!store::findLedger(db, line.ledger_id)) refuseInput("A voucher line names a ledger that does not exist.");
      }
      const auto hub = store::defaultHubId(db);
      for (auto& movement : voucher.movements) {
        if (!store::findItem(db, movement.item_id)) refuseInput("A voucher line names an item that does not exist.");
        // Movements with no hub (id 0) go to the company's default hub when one exists. Otherwise
        // they keep 0.
        if (movement.hub_id == 0 && hub) movement.hub_id = *hub;
      }
      return store::postVoucher(db, voucher);
    });
  } catch (const store::UnbalancedVoucherError& e) {
    refuseInput("The voucher does not balance: debits and credits differ by " +
                domain::formatRupees({std::llabs(e.imbalancePaise())}) + ". Nothing was saved.");
  }
}

TrialBalance BooksService::trialBalance(std::int64_t company_id, const std::string& to_date) const {
  const auto end = domain::parseIsoDate(to_date);
  // An empty end date means all dates. Only non-empty text that does not parse is refused.
  if (!to_date.empty() && !end) refuseInput("The end date must be a date like 2026-03-31.");
  const std::string end_text = end ? domain::formatIsoDate(*end) : "";
  // Post-dated vouchers that fall due today are promoted first, so they count in the balances read
  // below.
  catchUpPostDated(company_id);
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    TrialBalance balance;
    // Posted totals run from the start of the books to the end date, so closing = opening + all
    // postings. For example, an opening of 50000 paise Dr with postings of -20000 gives a closing
    // of 30000 Dr.
    const auto posted = store::ledgerPostedTotals(db, "", end_text);
    for (const auto& ledger : store::listLedgers(db)) {
      const auto found = posted.find(ledger.id);
      const std::int64_t closing = ledger.opening_paise + (found != posted.end() ? found->second : 0);
      // Every ledger's opening is added, including ledgers skipped below, so the difference covers
      // all openings.
      balance.opening_difference_paise += ledger.opening_paise;
      // Ledgers with zero closing and zero opening are left out of the lines.
      if (closing == 0 && ledger.opening_paise == 0) continue;
      balance.lines.push_back({ledger.name, ledger.group_name, closing, ledger.opening_paise});
    }
    return balance;
  });
}

NextNumber BooksService::nextNumber(std::int64_t company_id, const std::string& type_name,
                                    const std::string& date) const {
  const auto day = domain::parseIsoDate(date);
  if (!day) refuseInput("The voucher date must be a date like 2025-04-01.");
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto type = store::findVoucherTypeByName(db, type_name);
    // The type name is passed through echoed before it is shown back in the message.
    if (!type) throw UserError(UserError::Kind::NotFound, "There is no voucher type named '" + domain::echoed(type_name) + "'.");
    return nextNumberIn(db, *type, *day);
  });
}

NextNumber BooksService::nextNumberIn(store::Database& db, const store::VoucherTypeRow& type,
                                      const domain::Date& day) {
  auto extra = json::parse(type.extra_json, nullptr, false);
  // Unparsable extra JSON is treated as an empty object, which gives the defaults: Automatic,
  // Yearly, no rules.
  if (!extra.is_object()) extra = json::object();
  const auto method = extra.value("numbering_method", std::string("Automatic"));
  // Manual and None propose no number and mark it not automatic.
  if (method == "Manual" || method == "None") return NextNumber{"", false};

  // The rule whose applicable_from fits the voucher's date is picked from the type's rules.
  const auto rule = domain::pickNumberingRule(rulesOf(extra), domain::formatIsoDate(day));
  // Any period other than "Continuous", including a missing one, numbers within each year's span.
  const bool yearly = extra.value("numbering_period", std::string("Yearly")) != "Continuous";
  const auto period = domain::numberingPeriodFor(day, yearly);
  // The counter continues from the numbers already stored for this type in the period.
  const auto counter = domain::nextCounter(store::voucherNumbers(db, type.id, period.from, period.to), rule);
  // The number is automatic for Automatic and for any method other than "Automatic (Manual
  // Override)".
  return NextNumber{domain::formatVoucherNumber(rule, counter), method != "Automatic (Manual Override)"};
}

void BooksService::catchUpPostDated(std::int64_t company_id) const {
  const auto today = platform::localDateToday();
  {
    std::lock_guard lock(caught_up_mutex_);
    const auto found = caught_up_on_.find(company_id);
    // Once a company has been promoted today, later calls return here without opening the
    // database.
    if (found != caught_up_on_.end() && found->second == today) return;
  }
  // The lock is released before the write, so a slow promotion does not hold up the same check for
  // other companies.
  const auto company = openCompany(databases_, company_id);
  company->withWriter([&](store::Database& db) { store::promoteDuePostDated(db, today); });
  std::lock_guard lock(caught_up_mutex_);
  // The day is recorded only after the promotion returns. If it throws, the next call tries again.
  caught_up_on_[company_id] = today;
}

json trialBalanceJson(const TrialBalance& balance) {
  json lines = json::array();
  for (const auto& line : balance.lines) {
    lines.push_back({{"particulars", line.particulars},
                     {"amount", domain::toJsonRupees({std::llabs(line.closing_paise)})},
                     {"type", line.closing_paise < 0 ? "Cr" : "Dr"},
                     {"group", line.group},
                     {"opening_balance", domain::toJsonRupees({line.opening_paise})}});
  }
  // For example, openings that sum to +1000 paise (more debit) add a line of 10.00 Cr.
  if (balance.opening_difference_paise != 0) {
    // The line that makes the openings balance sits on the side opposite
    // their excess: more opening debits need a credit difference.
    lines.push_back({{"particulars", "Difference in Opening Balances"},
                     {"amount", domain::toJsonRupees({std::llabs(balance.opening_difference_paise)})},
                     {"type", balance.opening_difference_paise > 0 ? "Cr" : "Dr"},
                     {"group", "Difference"}});
  }
  return lines;
}

}  // namespace tavrello::app
