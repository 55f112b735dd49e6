/*
 * Builds a ledger statement CSV from the lines the statement screen sent and mails it, with a
 * short text body, through the company's own mail account read from its settings. send validates
 * the recipient, finds the account and the company name, and assembles the message with
 * statementCsv and closingText. Any mail-server failure is logged and then turned into an
 * Unavailable UserError. The CSV helpers quote every cell and keep each statement line on one row.
 */
#include "app/statement_mail.hpp"

#include <cctype>

#include "app/company_mail.hpp"
#include "app/user_error.hpp"
#include "domain/contact_rules.hpp"
#include "platform/environment.hpp"
#include "platform/log.hpp"
#include "platform/mail_client.hpp"
#include "platform/web_client.hpp"

namespace tavrello::app {
namespace {

constexpr std::size_t kCellLimit = 500;

// Strings are cut to kCellLimit bytes. Numbers are rounded to paise and formatted as rupees. A
// number that cannot be converted, like any other JSON type, gives empty text.
std::string cellText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>().substr(0, kCellLimit);
  if (value.is_number()) {
    if (const auto paise = domain::rupeesFromJsonNumberRoundingHalfAwayFromZero(value.get<double>())) {
      return domain::formatRupees(*paise);
    }
  }
  return "";
}

// Names are tried in order and the first with non-empty text wins: for {"dr": "", "debit": 150}
// the debit column reads the formatted 150.
std::string field(const nlohmann::json& entry, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (const auto it = entry.find(name); it != entry.end() && !it->is_null()) {
      auto text = cellText(*it);
      if (!text.empty()) return text;
    }
  }
  return "";
}

// A quoted CSV cell. Text a spreadsheet would evaluate (=, +, @, or a
// dash that does not start a number) gets a leading apostrophe.
std::string csvCell(std::string text) {
  for (auto& c : text) {
    // Line breaks become spaces so one statement line always stays one CSV row.
    if (c == '\r' || c == '\n') c = ' ';
  }
  const bool formula = !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '@' || text[0] == '\t' ||
                                         (text[0] == '-' && text.size() > 1 && !std::isdigit(static_cast<unsigned char>(text[1]))));
  if (formula) text.insert(text.begin(), '\'');
  std::string out = "\"";
  for (const char c : text) {
    // Inner quotes are doubled, so a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// "2025-04-01" or "2025-04-01T00:00:00" -> "01-04-2025"; other text as is.
std::string displayDate(const std::string& date) {
  const std::string day = date.substr(0, date.find('T'));
  if (day.size() == 10 && day[4] == '-' && day[7] == '-') {
    return day.substr(8, 2) + "-" + day.substr(5, 2) + "-" + day.substr(0, 4);
  }
  // Text without the YYYY-MM-DD shape is returned cut at its first 'T', so "05/04/2025" comes back
  // unchanged.
  return day;
}

std::string companyNameOf(CompanyService& companies, std::int64_t company_id) {
  const auto profile = companies.profile(company_id);
  const auto name = profile.find("company_name");
  // A missing, non-string or empty company_name falls back to a fixed name.
  return name != profile.end() && name->is_string() && !name->get<std::string>().empty() ? name->get<std::string>()
                                                                                         : "Tavrello";
}

}  // namespace

bool plainSmtpRequestedForTests() {
  const auto env = platform::processEnvironment();
  // Both variables must be exactly "1"; any other value, or either being unset, gives false.
  return env("TAVRELLO_TEST_ROUTES").value_or("") == "1" && env("TAVRELLO_SMTP_INSECURE_FOR_TESTS").value_or("") == "1";
}

std::string closingText(const StatementShare& statement) {
  const domain::Paise magnitude{statement.closing_paise.value < 0 ? -statement.closing_paise.value
                                                                   : statement.closing_paise.value};
  // The sign is dropped and shown only through balance_type, and any value other than "Cr" is
  // shown as Dr.
  return domain::formatRupeesIndian(magnitude) + " " + (statement.balance_type == "Cr" ? "Cr" : "Dr");
}

std::string statementCsv(const StatementShare& statement, const std::string& company_name) {
  std::string out = csvCell(company_name) + "\n";
  out += csvCell("LEDGER STATEMENT - " + statement.party_name + " (" + displayDate(statement.from_date) + " to " +
                 displayDate(statement.to_date) + ")") +
         "\n\n";
  out += "Date,Particulars,Vch Type,Vch No.,Debit (Rs),Credit (Rs),Balance\n";
  for (const auto& entry : statement.entries) {
    // Lines that are not objects are skipped rather than refused.
    if (!entry.is_object()) continue;
    std::string particulars = field(entry, {"particulars"});
    if (const auto narration = field(entry, {"narration"}); !narration.empty()) {
      particulars += " (" + narration + ")";
    }
    // vch_date is preferred over date, and a line with neither shows "-".
    const std::string date = field(entry, {"vch_date", "date"});
    out += csvCell(date.empty() ? "-" : displayDate(date)) + "," + csvCell(particulars) + "," +
           csvCell(field(entry, {"vch_type"})) + "," + csvCell(field(entry, {"vch_no"})) + "," +
           csvCell(field(entry, {"dr", "debit"})) + "," + csvCell(field(entry, {"cr", "credit"})) + "," +
           csvCell(field(entry, {"balance_text", "balance", "running_balance"})) + "\n";
  }
  // The two leading empty cells and the four commas after the label put the closing balance in the
  // seventh column, Balance.
  out += "\n,,\"CLOSING BALANCE\",,,," + csvCell(closingText(statement)) + "\n";
  return out;
}

std::string StatementMail::send(std::int64_t company_id, const StatementShare& statement) {
  const auto to = domain::singleMailAddress(statement.recipient);
  // The address is checked before the mail settings are read, so a bad address is refused even
  // when mail is not set up.
  if (!to) refuseInput("Enter one valid e-mail address for the party (for example name@example.com).");

  auto account = companyMailAccount(settings_, company_id, plain_smtp_for_tests_);
  if (!account) {
    throw UserError(UserError::Kind::Unavailable,
                    "E-mail is not set up. Enter the mail account (e-mail address and app password) in Settings.");
  }

  const std::string company = companyNameOf(companies_, company_id);
  const std::string party = statement.party_name.empty() ? "Party" : statement.party_name;
  platform::MailMessage message;
  message.sender_name = company;
  message.from = account->user;
  message.to = *to;
  message.subject = "Ledger Statement - " + party + " - " + company;
  message.text = "Dear " + party + ",\n\nPlease find attached your ledger statement with " + company +
                 " for the period " + displayDate(statement.from_date) + " to " + displayDate(statement.to_date) +
                 ".\n\nClosing balance: Rs. " + closingText(statement) + "\n\nRegards,\n" + company + "\n";
  // The attachment name carries the party name as sent, or "Party" when it is empty.
  message.attachments.push_back({"Tavrello_Ledger_" + party + ".csv", "text/csv", statementCsv(statement, company)});

  try {
    platform::makeSmtpSender(std::move(*account))->send(message);
  } catch (const platform::OutsideServiceError& e) {
    platform::logWarning(std::string("statement e-mail for company ") + std::to_string(company_id) +
                         " not sent: " + e.what());
    // The mail server's own message is passed on to the user as the Unavailable text.
    throw UserError(UserError::Kind::Unavailable, e.what());
  }
  return "Statement e-mailed to " + *to + ".";
}

}  // namespace tavrello::app
