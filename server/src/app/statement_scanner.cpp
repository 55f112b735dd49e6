/*
 * Turns an uploaded bank statement into bank vouchers in two calls. scan reads the upload as CSV
 * or text and, for each line, suggests a ledger from the company's ledgers and past booked
 * narrations; it answers the lines with the reader's diagnostics and writes nothing. post takes
 * the lines as the screen returns them and checks every row first. Then, inside one withWriter
 * callback, it either matches each line to a voucher already on the bank ledger or creates a
 * Receipt, Payment or Contra against the chosen ledger or Suspense A/c. Every line is marked as
 * cleared on its statement date.
 */
#include "app/statement_scanner.hpp"

#include <set>

#include "app/document_intake.hpp"
#include "app/open_company.hpp"
#include "app/record_fields.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "domain/bank_statement.hpp"
#include "domain/calendar.hpp"
#include "domain/echo_text.hpp"
#include "domain/ledger_suggestion.hpp"
#include "store/bank_store.hpp"
#include "store/masters_store.hpp"
#include "store/statement_matching_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxEntries = 5000;
constexpr std::size_t kHistoryForSuggestions = 3000;
constexpr const char* kSuspense = "Suspense A/c";

double rupees(domain::Paise amount) { return domain::toJsonRupees(amount); }

domain::ReadStatement readStatement(const DocumentText& document) {
  // Only the CSV reader can fail to find a table, and that failure is refused here; every other
  // source goes through the text reader.
  if (document.source == "csv") {
    auto statement = domain::readStatementCsv(document.text);
    if (!statement) {
      refuseInput("No statement table was found in this CSV: it needs a header row naming the date, the narration "
                  "and the withdrawal and deposit (or amount) columns.");
    }
    return std::move(*statement);
  }
  return domain::readStatementText(document.text);
}

std::vector<domain::NamedLedger> suggestibleLedgers(const LedgerClasses& classes) {
  std::vector<domain::NamedLedger> out;
  for (const auto& ledger : classes.ledgers()) {
    // Ledgers under duties_taxes are never offered as suggestions.
    if (classes.under(ledger.id, "duties_taxes")) continue;
    out.push_back({ledger.id, ledger.name});
  }
  return out;
}

json entryJson(const domain::StatementLine& line, const domain::LedgerSuggestion& suggestion) {
  // A line with no suggested ledger is shown against Suspense A/c with a null id. post falls back
  // to the same ledger for lines sent without ledger_id.
  return {{"date", line.date},
          {"narration", line.narration},
          {"reference", line.reference},
          {"withdrawal", rupees(line.withdrawal)},
          {"deposit", rupees(line.deposit)},
          {"balance", line.balance ? json(rupees(*line.balance)) : json(nullptr)},
          {"balance_ok", line.balance_ok},
          {"suggested_party", suggestion.ledger ? suggestion.ledger->name : std::string(kSuspense)},
          {"suggested_ledger_id", suggestion.ledger ? json(suggestion.ledger->id) : json(nullptr)},
          {"suggestion_reason", suggestion.reason}};
}

// --- posting ---------------------------------------------------------------------------

struct Entry {
  std::string date;
  std::string narration;
  std::string reference;
  std::int64_t net = 0;  // debit positive: money into the bank
  std::optional<std::int64_t> ledger_id;
};

Entry entryFrom(const json& row, std::size_t index) {
  const auto label = "Line " + std::to_string(index + 1);
  if (!row.is_object()) refuseInput(label + " is not an entry record.");
  Entry entry;
  const auto day = domain::parseIsoDate(trimmed(textField(row, "date")));
  if (!day) refuseInput(label + ": the date must be a date like 2026-04-05.");
  entry.date = domain::formatIsoDate(*day);
  // Narration is cut to 400 characters and reference to 60 before they reach voucher narrations
  // and duplicate matching.
  entry.narration = trimmed(textField(row, "narration")).substr(0, 400);
  entry.reference = trimmed(textField(row, "reference")).substr(0, 60);
  const auto out = rupeesField(row, "withdrawal", label + " withdrawal");
  const auto in = rupeesField(row, "deposit", label + " deposit");
  if (out.value < 0 || in.value < 0) refuseInput(label + ": amounts cannot be negative.");
  // Exactly one of the two amounts must be positive; both zero or both set is refused. For
  // withdrawal 0 and deposit 250.00, net becomes +25000 paise, into the bank.
  if ((out.value > 0) == (in.value > 0)) refuseInput(label + ": give either a withdrawal or a deposit.");
  entry.net = in.value - out.value;
  entry.ledger_id = idField(row, "ledger_id", label + " ledger");
  return entry;
}

std::int64_t suspenseLedger(store::Database& db) {
  // Reuses a ledger already named Suspense A/c. Otherwise it creates one under the group of that
  // name, and refuses if that group is missing too.
  if (const auto id = store::ledgerIdByName(db, kSuspense)) return *id;
  const auto group = store::findLedgerGroupByName(db, kSuspense);
  if (!group) refuseInput("The group Suspense A/c is missing; unmatched lines have nowhere to go.");
  store::LedgerRow ledger;
  ledger.name = kSuspense;
  ledger.group_id = group->id;
  ledger.group_name = group->name;
  return store::insertLedger(db, ledger);
}

std::string narrationOf(const Entry& entry) {
  if (entry.reference.empty()) return entry.narration;
  // Narration "NEFT" with reference "R1" gives "NEFT (Ref R1)"; with no narration the result is
  // just "(Ref R1)".
  return entry.narration + (entry.narration.empty() ? "" : " ") + "(Ref " + entry.reference + ")";
}

// A voucher already on the bank for this line: same day and amount, and the
// line's reference (or, without one, its narration) in its narration.
std::optional<std::int64_t> bookedAlready(store::Database& db, std::int64_t bank, const Entry& entry,
                                          const std::set<std::int64_t>& taken) {
  const auto& needle = entry.reference.empty() ? entry.narration : entry.reference;
  // A line with neither a reference nor a narration is never matched, so it is posted as a new
  // voucher.
  if (needle.empty()) return std::nullopt;
  for (const auto& booked : store::vouchersOnBankLedger(db, bank, entry.date, entry.net)) {
    // Vouchers already matched or created for earlier lines are skipped, so two identical lines
    // cannot both claim one voucher.
    if (taken.count(booked.voucher_id)) continue;
    if (booked.narration.find(needle) != std::string::npos) return booked.voucher_id;
  }
  return std::nullopt;
}

const store::LedgerRow& requiredBank(const LedgerClasses& classes, std::int64_t bank_id) {
  const auto* bank = classes.find(bank_id);
  // An unknown id is NotFound; a ledger outside bank_accounts and bank_od is refused as invalid
  // input.
  if (!bank) throw UserError(UserError::Kind::NotFound, "There is no ledger with id " + std::to_string(bank_id) + ".");
  if (!classes.under(bank_id, "bank_accounts") && !classes.under(bank_id, "bank_od")) {
    refuseInput("'" + domain::echoed(bank->name) + "' is not a bank ledger. Choose the bank the statement belongs to.");
  }
  return *bank;
}

json voucherBody(const Entry& entry, std::int64_t bank, std::int64_t other, const LedgerClasses& classes,
                 const json& hub_id) {
  const bool into_bank = entry.net > 0;
  // The voucher is a Contra when the other ledger is itself cash or bank; otherwise the sign of
  // net decides. For net -50000 paise to a non-bank ledger the result is a Payment that debits the
  // other ledger, credits the bank and has amount 500.00.
  const char* kind = classes.cashOrBank(other) ? "Contra" : into_bank ? "Receipt" : "Payment";
  json body = {{"voucher_type", kind},
               {"voucher_date", entry.date},
               {"debit_ledger_id", into_bank ? bank : other},
               {"credit_ledger_id", into_bank ? other : bank},
               {"amount", rupees({into_bank ? entry.net : -entry.net})},
               {"narration", narrationOf(entry)}};
  // hub_id is copied only when the request carried a non-null one.
  if (!hub_id.is_null()) body["hub_id"] = hub_id;
  return body;
}

}  // namespace

json StatementScanner::scan(std::int64_t company_id, const std::filesystem::path& upload) const {
  IntakeRules rules;
  rules.accept_text = true;
  const auto document = readUploadedDocument(upload, rules);
  const auto statement = readStatement(document);
  // The upload is read and checked against the entry limit before the company file is opened.
  if (statement.lines.empty()) refuseInput("No entries were found in this statement.");
  if (statement.lines.size() > kMaxEntries) {
    refuseInput("The statement has more than " + std::to_string(kMaxEntries) + " entries; upload it in parts.");
  }
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto classes = LedgerClasses::load(db);
    const auto ledgers = suggestibleLedgers(classes);
    // At most kHistoryForSuggestions booked narrations feed the suggestions.
    const auto history = store::bookedNarrations(db, kHistoryForSuggestions);
    json entries = json::array();
    for (const auto& line : statement.lines) {
      entries.push_back(entryJson(line, domain::suggestLedger(line.narration, ledgers, history)));
    }
    return json{{"entries", entries},
                {"statement",
                 {{"source", document.source},
                  {"layout", statement.layout},
                  {"balance_chain", std::string(domain::balanceChainName(statement.chain))},
                  {"broken_lines", statement.broken_lines},
                  {"skipped", statement.skipped}}}};
  });
}

json StatementScanner::post(std::int64_t company_id, const Session& session, const json& body) {
  requireObject(body);
  const auto bank_id = idField(body, "ledger_id", "Bank ledger");
  if (!bank_id) refuseInput("Choose the bank account the statement belongs to.");
  const auto rows = listField(body, "entries", "Entries");
  if (rows.empty()) refuseInput("There are no entries to post.");
  if (rows.size() > kMaxEntries) refuseInput("At most " + std::to_string(kMaxEntries) + " entries are posted at once.");
  std::vector<Entry> entries;
  // Every row is parsed and checked before the company is opened, so a malformed row refuses the
  // post before any voucher is looked up or created.
  for (std::size_t i = 0; i < rows.size(); ++i) entries.push_back(entryFrom(rows[i], i));
  const json hub_id = body.contains("hub_id") ? body["hub_id"] : json(nullptr);

  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    const auto classes = LedgerClasses::load(db);
    const auto& bank = requiredBank(classes, *bank_id);
    std::set<std::int64_t> taken;  // vouchers matched or made by this statement
    std::optional<std::int64_t> suspense;
    json results = json::array();
    std::size_t posted = 0, existing = 0, to_suspense = 0;
    for (const auto& entry : entries) {
      if (const auto booked = bookedAlready(db, bank.id, entry, taken)) {
        taken.insert(*booked);
        // A matched line also gets its clearing written, with the statement's date and amount, but
        // no new voucher is created.
        store::writeClearing(db, bank.id, *booked, {entry.date, entry.net});
        results.push_back({{"status", "already_in_books"}, {"voucher_id", *booked}});
        ++existing;
        continue;
      }
      std::int64_t other = 0;
      if (entry.ledger_id) {
        if (!classes.find(*entry.ledger_id)) refuseInput("There is no ledger with id " + std::to_string(*entry.ledger_id) + ".");
        other = *entry.ledger_id;
      } else {
        // The Suspense ledger is looked up or created at most once per post, and only when some
        // line lacks a ledger.
        if (!suspense) suspense = suspenseLedger(db);
        other = *suspense;
        ++to_suspense;
      }
      const auto saved = accounting_.createIn(db, session, voucherBody(entry, bank.id, other, classes, hub_id));
      // Adding the new voucher to taken keeps a later identical line from matching the voucher
      // this same post just created.
      taken.insert(saved.voucher_id);
      // The statement shows the bank has already cleared it, on that day.
      store::writeClearing(db, bank.id, saved.voucher_id, {entry.date, entry.net});
      results.push_back({{"status", "posted"}, {"voucher_id", saved.voucher_id}, {"vch_no", saved.vch_no},
                         {"vch_type", saved.vch_type}});
      ++posted;
    }
    // posted and already_in_books together equal the number of entries; to_suspense counts the
    // posted lines that went to Suspense A/c.
    return json{{"posted", posted}, {"already_in_books", existing}, {"to_suspense", to_suspense}, {"entries", results}};
  });
}

}  // namespace tavrello::app
