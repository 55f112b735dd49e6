/*
 * Turns a company's stored SMTP settings into an account for the mail client. Plain fields come
 * from the masked settings record and the password from the opened secret. Text is trimmed, the
 * host and port get defaults, and the port chooses the transport security. Missing credentials
 * give no account, while values that are set but cannot be used are refused as user errors.
 */
#include "app/company_mail.hpp"

#include <string>

#include "app/user_error.hpp"
#include "domain/contact_rules.hpp"

namespace tavrello::app {
namespace {

// A mailbox whose provider publishes no other host: the Settings screen
// shows this host while its field is empty.
constexpr const char* kDefaultSmtpHost = "smtp.gmail.com";
constexpr int kImplicitTlsPort = 465;

// A setting may be stored as text or as an integer, such as a port typed as a number. An integer
// is written in decimal, and any other type or a missing key reads as empty.
std::string textSetting(const nlohmann::json& record, const char* name) {
  const auto it = record.find(name);
  if (it == record.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<long long>());
  return "";
}

std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<platform::MailAccount> companyMailAccount(SettingsService& settings_service, std::int64_t company_id,
                                                        bool plain_smtp_for_tests) {
  const nlohmann::json settings = settings_service.maskedRecord(company_id);
  const std::string user = trimmed(textSetting(settings, "smtp_user"));
  const std::string password = settings_service.openedSecret(company_id, "smtp_pass");
  // A missing address or password means mail is not set up, which is not an error.
  if (user.empty() || password.empty()) return std::nullopt;
  const auto from = domain::singleMailAddress(user);
  if (!from) refuseInput("The e-mail address in Settings is not valid. Correct it in Settings.");

  platform::MailAccount account;
  account.host = trimmed(textSetting(settings, "smtp_host"));
  if (account.host.empty()) account.host = kDefaultSmtpHost;
  const std::string port_text = trimmed(textSetting(settings, "smtp_port"));
  try {
    // An empty port means 465, and text that std::stoi cannot read as a number is refused.
    account.port = port_text.empty() ? kImplicitTlsPort : std::stoi(port_text);
  } catch (const std::exception&) {
    refuseInput("The SMTP port in Settings must be 465 or 587.");
  }
  account.user = *from;
  account.password = password;
  // The test flag overrides the port. Otherwise 465 gets implicit TLS and any other port, such as
  // 587, gets STARTTLS.
  account.security = plain_smtp_for_tests                  ? platform::MailSecurity::PlainForTests
                     : account.port == kImplicitTlsPort ? platform::MailSecurity::ImplicitTls
                                                        : platform::MailSecurity::StartTls;
  // This runs after the default host is filled in, so an empty field never fails here.
  if (!platform::isMailHostName(account.host)) refuseInput("The SMTP host in Settings is not a valid host name.");
  return account;
}

}  // namespace tavrello::app
