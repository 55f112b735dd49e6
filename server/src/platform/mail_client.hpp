#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrello::platform {

// How the mail account's server is spoken to. Port 465 means TLS from the
// first byte (SMTPS); any other port must switch to TLS with STARTTLS
// before the password is sent. Plain SMTP exists only for the tests'
// local mail server and is refused unless the test routes are on.
enum class MailSecurity { ImplicitTls, StartTls, PlainForTests };

struct MailAccount {
  std::string host;
  int port = 465;
  std::string user;      // also the sender address
  std::string password;  // in clear, only in memory
  MailSecurity security = MailSecurity::ImplicitTls;
};

struct MailAttachment {
  std::string file_name;   // shown to the reader; made ASCII-safe when composed
  std::string media_type;  // "text/csv"
  std::string content;
};

struct MailMessage {
  std::string sender_name;  // display name of the sender, UTF-8
  std::string from;         // one address
  std::string to;           // one address
  std::string subject;      // UTF-8
  std::string text;         // UTF-8 body
  std::vector<MailAttachment> attachments;
};

// Sends one message. Throws OutsideServiceError with a message for the user.
class MailSender {
 public:
  virtual ~MailSender() = default;
  virtual void send(const MailMessage& message) = 0;
};

// The real sender: SMTP through libcurl with the account above.
std::unique_ptr<MailSender> makeSmtpSender(MailAccount account);

// The whole RFC 5322 message (CRLF line ends, MIME multipart, UTF-8 header
// words and bodies in base64), so no text from a client can add a header
// or end the message early. `date` is an RFC 5322 date; `unique` makes the
// boundary and the Message-ID.
std::string composeMailMessage(const MailMessage& message, std::string_view date, std::string_view unique);

// Whether `host` is a plain host name or IP address (no scheme, path,
// blanks or credentials).
bool isMailHostName(std::string_view host);

}  // namespace tavrello::platform
