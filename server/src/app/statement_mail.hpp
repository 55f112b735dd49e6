#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "app/company_service.hpp"
#include "app/settings_service.hpp"
#include "domain/money.hpp"

namespace tavrello::app {

// A ledger statement as the statement screen sends it for sharing: the
// party, the range, the closing balance and the visible lines.
struct StatementShare {
  std::optional<std::int64_t> ledger_id;
  std::string party_name;
  std::string recipient;  // a mobile number or an e-mail address, as typed
  domain::Paise closing_paise{0};
  std::string balance_type;  // "Dr" or "Cr"
  std::string from_date;
  std::string to_date;
  nlohmann::json entries = nlohmann::json::array();  // the statement lines as shown
};

// The statement as a CSV file: a title line, the column names and one row
// per line (date, particulars with narration, type, number, debit, credit,
// balance). Every text cell is quoted with inner quotes doubled, and a
// cell that a spreadsheet would run as a formula is made plain text.
std::string statementCsv(const StatementShare& statement, const std::string& company_name);

// "1,23,456.78 Dr"
std::string closingText(const StatementShare& statement);

// Sends ledger statements by e-mail with the company's mail account
// (settings smtp_user, smtp_pass, smtp_host, smtp_port).
class StatementMail {
 public:
  // `plain_smtp_for_tests`: speak SMTP without TLS (the API tests' local
  // mail server); never set outside the tests.
  StatementMail(SettingsService& settings, CompanyService& companies, bool plain_smtp_for_tests)
      : settings_(settings), companies_(companies), plain_smtp_for_tests_(plain_smtp_for_tests) {}

  // Sends the statement to `statement.recipient` and answers the message
  // for the user. Throws UserError: Invalid for a bad address or body,
  // Unavailable when mail is not set up or the mail server fails.
  std::string send(std::int64_t company_id, const StatementShare& statement);

 private:
  SettingsService& settings_;
  CompanyService& companies_;
  bool plain_smtp_for_tests_;
};

// Whether the environment asks for plain SMTP for the tests: both
// TAVRELLO_TEST_ROUTES=1 and TAVRELLO_SMTP_INSECURE_FOR_TESTS=1.
bool plainSmtpRequestedForTests();

}  // namespace tavrello::app
