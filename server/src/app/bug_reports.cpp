/*
 * Files a user's bug report. `file` trims and checks the message and builds a JSON record with
 * labels, version and UTC time. It writes the record atomically to the reports folder under an id
 * of timestamp plus random hex, and only then tries to mail it. Because the file is written before
 * mailing, a failed mail still leaves the report saved, and `mailed` tells which message the user
 * sees. `list` reads the folder back, keeps one company's records and sorts them by id, newest
 * stamp prefix first.
 */
#include "app/bug_reports.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/company_mail.hpp"
#include "app/user_error.hpp"
#include "platform/clock.hpp"
#include "platform/crypto.hpp"
#include "platform/file_ops.hpp"
#include "platform/log.hpp"
#include "platform/mail_client.hpp"

#ifndef TAVRELLO_VERSION
// Builds that do not define a version stamp their reports with this fallback.
#define TAVRELLO_VERSION "0.0.0"
#endif

namespace tavrello::app {
namespace {

// The report limit applies to the untrimmed message. The label limit caps company, screen and role
// texts.
constexpr std::size_t kLongestReport = 5000;
constexpr std::size_t kLongestLabel = 200;

std::string clipped(const std::string& text, const std::string& fallback) {
  // Leading and trailing spaces, tabs and line breaks are dropped: "  Sales  " becomes "Sales".
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text that is blank or only whitespace gets the fallback label.
  if (first == std::string::npos) return fallback;
  const auto last = text.find_last_not_of(" \t\r\n");
  // Length is counted in bytes, so a 200-byte cut can fall inside a multi-byte UTF-8 character.
  return text.substr(first, std::min(last - first + 1, kLongestLabel));
}

std::string randomSuffix() {
  static const char* digits = "0123456789abcdef";
  std::string suffix;
  // 4 random bytes become 8 lowercase hex characters: high nibble, then low nibble.
  for (const auto byte : platform::randomBytes(4)) {
    suffix += digits[byte >> 4];
    suffix += digits[byte & 15];
  }
  return suffix;
}

std::string mailText(const nlohmann::json& record) {
  // Every field read here is a string that `file` puts in the record, so get<std::string> has a
  // value for each one.
  return "A user reported a problem in Tavrello.\n\nCompany: " + record["company_name"].get<std::string>() +
         "\nScreen: " + record["screen_name"].get<std::string>() + "\nRole: " +
         record["user_role"].get<std::string>() + "\nUser: " + record["user"].get<std::string>() +
         "\nVersion: " + record["version"].get<std::string>() + "\nTime: " +
         record["reported_at"].get<std::string>() + "\n\n" + record["message"].get<std::string>() + "\n";
}

}  // namespace

BugReports::Filed BugReports::file(std::int64_t company_id, const Session& session, const BugReport& report,
                                   std::int64_t now) {
  const auto text = clipped(report.message, "");
  // The blank check uses the trimmed text, but the record stores the message exactly as sent.
  if (text.empty()) refuseInput("Describe the problem before sending the report.");
  if (report.message.size() > kLongestReport) refuseInput("The report is too long; keep it under 5000 characters.");

  const nlohmann::json record = {{"company_id", company_id},
                                 {"company_name", clipped(report.company_name, "Company Not Selected")},
                                 {"screen_name", clipped(report.screen_name, "Unknown Screen")},
                                 {"user_role", clipped(session.role.empty() ? report.user_role : session.role, "Unknown Role")},
                                 {"user", session.user},
                                 {"message", report.message},
                                 {"version", TAVRELLO_VERSION},
                                 {"reported_at", platform::utcTimestamp(now)}};
  Filed filed;
  // The id starts with the filing time, and the random suffix separates reports filed in the same
  // second.
  filed.id = platform::compactUtcStamp(now) + "-" + randomSuffix();
  // The folder is created on first use, so the first report also creates the reports directory.
  std::filesystem::create_directories(folder_);
  auto stored = record;
  stored["id"] = filed.id;
  // The whole file is replaced in one step, so a reader never sees a half-written report.
  platform::replaceFileAtomically(folder_ / (filed.id + ".json"), stored.dump(2));

  filed.mailed = mail(company_id, stored);
  filed.message = filed.mailed ? "Report sent to the support team. Thank you!"
                               : "Report saved for the support team. Thank you!";
  return filed;
}

// The shop's own mailbox gets the report: it is the one address the
// company has given, and the support team reads reports from there or
// from the data folder.
bool BugReports::mail(std::int64_t company_id, const nlohmann::json& record) {
  try {
    auto account = companyMailAccount(settings_, company_id, plain_smtp_for_tests_);
    // A company with no mail account configured gets no mail and no error. The report stays on
    // disk.
    if (!account) return false;
    platform::MailMessage message;
    message.sender_name = "Tavrello";
    message.from = account->user;
    message.to = account->user;
    message.subject = "Tavrello bug report - " + record["screen_name"].get<std::string>() + " - " +
                      record["company_name"].get<std::string>();
    message.text = mailText(record);
    platform::makeSmtpSender(std::move(*account))->send(message);
    return true;
  } catch (const std::exception& e) {
    platform::logWarning(std::string("bug report ") + record["id"].get<std::string>() + " not e-mailed: " + e.what());
    return false;
  }
}

nlohmann::json BugReports::list(std::int64_t company_id) const {
  std::vector<nlohmann::json> reports;
  // The error code form means a missing or unreadable folder gives an empty list instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    // Files that are not valid JSON, or other companies' reports, are skipped without error.
    auto record = nlohmann::json::parse(text.str(), nullptr, false);
    if (record.is_object() && record.value("company_id", std::int64_t{0}) == company_id) {
      reports.push_back(std::move(record));
    }
  }
  std::sort(reports.begin(), reports.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
    // Descending id order puts the latest timestamp prefix first.
    return a.value("id", "") > b.value("id", "");
  });
  return reports;
}

}  // namespace tavrello::app
