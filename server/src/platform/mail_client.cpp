/*
 * Builds one complete MIME mail as text and hands it to libcurl's SMTP client for a single
 * recipient. composeMailMessage assembles the headers and a multipart body from the helpers here:
 * encodedWords for UTF-8 header text, base64Lines for every part and safeFileName for attachment
 * names. SmtpSender::send checks the account's host and port, composes the message with the
 * current UTC date and 12 random bytes as its unique part, and streams it out through readUpload.
 * Each libcurl failure becomes an OutsideServiceError worded for the user.
 */
#include "platform/mail_client.hpp"

#include <curl/curl.h>

#include <cctype>
#include <ctime>
#include <cstring>

#include "platform/crypto.hpp"
#include "platform/network.hpp"
#include "platform/web_client.hpp"

namespace tavrello::platform {
namespace {

// The connect limit covers only reaching the server; the overall limit also covers login and the
// upload of the whole message.
constexpr long kConnectTimeoutSeconds = 15;
constexpr long kSendTimeoutSeconds = 60;

// Base64 cut into lines of 76 characters, as MIME bodies must be.
std::string base64Lines(std::string_view content) {
  const std::string encoded = base64Encode(asBytes(content));
  std::string out;
  // Reserves the encoded text plus one CRLF per full line and one more. For example, 100 bytes
  // encode to 136 characters, which are split into lines of 76 and 60, each ending in CRLF; empty
  // content gives an empty string.
  out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
  for (std::size_t at = 0; at < encoded.size(); at += 76) {
    out.append(encoded, at, 76);
    out.append("\r\n");
  }
  return out;
}

// A header text as RFC 2047 encoded words of whole UTF-8 characters,
// folded onto continuation lines, so any name is safe in a header.
std::string encodedWords(std::string_view text) {
  if (text.empty()) return "";
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    // Each chunk is at most 42 bytes, which encodes to 56 base64 characters, so every encoded word
    // stays short. If the cut lands on a UTF-8 continuation byte (10xxxxxx), it moves back to the
    // start of that character; a two-byte character in bytes 41 and 42 therefore ends the chunk at
    // 41.
    std::size_t end = std::min(text.size(), at + 42);
    while (end < text.size() && end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // When 42 bytes in a row are all continuation bytes there is no character start to cut at, so
    // the plain 42-byte cut keeps the loop moving.
    if (end == at) end = std::min(text.size(), at + 42);
    // Every word after the first starts a folded continuation line, made of CRLF and a space.
    if (!out.empty()) out.append("\r\n ");
    out += "=?UTF-8?B?" + base64Encode(asBytes(text.substr(at, end - at))) + "?=";
    at = end;
  }
  return out;
}

// File names in the attachment header: letters, digits, dot, dash and
// underscore only, so the quoted parameter cannot be broken out of.
std::string safeFileName(std::string_view name) {
  std::string out;
  // Each run of bytes outside the allowed set becomes one underscore, and none is added at the
  // start. So "Q3 sales (final).csv" becomes "Q3_sales_final_.csv", and a name with no allowed
  // byte becomes "attachment".
  for (const unsigned char c : name) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
      out.push_back(static_cast<char>(c));
    } else if (!out.empty() && out.back() != '_') {
      out.push_back('_');
    }
  }
  return out.empty() ? "attachment" : out;
}

std::string rfc5322DateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // gmtime_r gives the time in UTC. Day and month names come from the fixed tables rather than the
  // locale, because RFC 5322 dates use the English abbreviations.
  gmtime_r(&now, &utc);
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

std::string hexText(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const auto b : bytes) {
    // Writes two lowercase hex digits per byte, high nibble first, so 12 random bytes give a
    // 24-character unique part.
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

struct UploadSource {
  std::string_view text;
  std::size_t sent = 0;
};

// libcurl calls this repeatedly for upload data. It copies as much of the remainder as fits and
// advances sent; returning 0 once everything is sent tells libcurl the message is complete.
size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
  auto* source = static_cast<UploadSource*>(user);
  const size_t room = size * count;
  const size_t left = source->text.size() - source->sent;
  const size_t now = std::min(room, left);
  std::memcpy(buffer, source->text.data() + source->sent, now);
  source->sent += now;
  return now;
}

class SmtpSender final : public MailSender {
 public:
  explicit SmtpSender(MailAccount account) : account_(std::move(account)) {}

  void send(const MailMessage& message) override {
    ensureCurlStarted();
    // Host and port come from Settings and are checked before anything is composed or connected.
    if (!isMailHostName(account_.host) || account_.port < 1 || account_.port > 65535) {
      throw OutsideServiceError("The mail server address in Settings is not valid.");
    }
    const std::string scheme = account_.security == MailSecurity::ImplicitTls ? "smtps://" : "smtp://";
    const bool ipv6 = account_.host.find(':') != std::string::npos;
    const std::string url = scheme + (ipv6 ? "[" + account_.host + "]" : account_.host) + ":" +
                            std::to_string(account_.port);
    const std::string composed = composeMailMessage(message, rfc5322DateNow(), hexText(randomBytes(12)));

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) throw OutsideServiceError("The mail server could not be reached.");
    CURL* handle = curl.get();
    const std::string from = "<" + message.from + ">";
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
        curl_slist_append(nullptr, ("<" + message.to + ">").c_str()), &curl_slist_free_all);
    UploadSource source{composed};

    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    if (account_.host == "localhost" || isLoopbackAddress(account_.host)) {
      curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");  // this machine: never through a proxy
    }
    // NOSIGNAL stops libcurl's timeouts from relying on signals, which matters when many threads
    // use libcurl.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, kSendTimeoutSeconds);
    if (account_.security != MailSecurity::PlainForTests) {
      // STARTTLS on 587 must succeed, or nothing (the password least of
      // all) is sent; on 465 TLS is the connection itself.
      curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    }
    curl_easy_setopt(handle, CURLOPT_USERNAME, account_.user.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, account_.password.c_str());
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    // The body is read through readUpload from source, which must outlive curl_easy_perform; its
    // size is announced in advance.
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &readUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &source);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(composed.size()));

    const CURLcode code = curl_easy_perform(handle);
    // Known failure codes get specific advice; any other code is reported with libcurl's own
    // description of it.
    switch (code) {
      case CURLE_OK:
        return;
      case CURLE_LOGIN_DENIED:
        throw OutsideServiceError(
            "The mail server refused the login. Check the e-mail address and the app password in Settings.");
      case CURLE_USE_SSL_FAILED:
        throw OutsideServiceError("The mail server does not offer a secure (TLS) connection on this port.");
      case CURLE_OPERATION_TIMEDOUT:
        throw OutsideServiceError("The mail server did not answer in time.");
      case CURLE_SEND_ERROR:
      case CURLE_RECV_ERROR:
      case CURLE_COULDNT_CONNECT:
      case CURLE_COULDNT_RESOLVE_HOST:
        throw OutsideServiceError(
            "The mail server could not be reached. Check the internet connection and the SMTP host and port in "
            "Settings.");
      default:
        throw OutsideServiceError(std::string("The mail server did not accept the message (") +
                                  curl_easy_strerror(code) + ").");
    }
  }

 private:
  MailAccount account_;
};

}  // namespace

bool isMailHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  for (const unsigned char c : host) {
    if (!std::isalnum(c) && c != '.' && c != '-' && c != ':') return false;
  }
  return host.front() != '-' && host.front() != '.';
}

std::string composeMailMessage(const MailMessage& message, std::string_view date, std::string_view unique) {
  const std::string boundary = "=_tavrello_" + std::string(unique);
  const auto at = message.from.find('@');
  // The Message-ID domain is whatever follows the first '@' in from, or localhost when from has
  // none.
  const std::string domain = at == std::string::npos ? "localhost" : message.from.substr(at + 1);
  std::string out;
  out += "From: ";
  if (!message.sender_name.empty()) out += encodedWords(message.sender_name) + " ";
  out += "<" + message.from + ">\r\n";
  out += "To: <" + message.to + ">\r\n";
  out += "Subject: " + encodedWords(message.subject) + "\r\n";
  out += "Date: " + std::string(date) + "\r\n";
  out += "Message-ID: <" + std::string(unique) + "@" + domain + ">\r\n";
  out += "MIME-Version: 1.0\r\n";
  // Layout: the headers and a blank line, then a base64 text/plain part and one base64 part per
  // attachment, each opened by --boundary, and finally the closing --boundary-- line.
  out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  out += "--" + boundary + "\r\n";
  out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  out += base64Lines(message.text);
  for (const auto& attachment : message.attachments) {
    const std::string name = safeFileName(attachment.file_name);
    out += "--" + boundary + "\r\n";
    out += "Content-Type: " + attachment.media_type + "; charset=UTF-8; name=\"" + name + "\"\r\n";
    out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += base64Lines(attachment.content);
  }
  out += "--" + boundary + "--\r\n";
  return out;
}

std::unique_ptr<MailSender> makeSmtpSender(MailAccount account) {
  return std::make_unique<SmtpSender>(std::move(account));
}

}  // namespace tavrello::platform
