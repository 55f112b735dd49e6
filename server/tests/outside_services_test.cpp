// The calls that reach outside services, against the real server and
// local stand-ins for the services: an SMTP server speaking plain SMTP
// and HTTP services for the WhatsApp gateway, the e-way bill portal and
// the AI provider. Nothing here touches the internet.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <functional>
#include <mutex>
#include <thread>

#include "api_masters_support.hpp"
#include "platform/crypto.hpp"

namespace api_test {
namespace {

using json = nlohmann::json;

// Removes CR, LF and space before decoding, because mail bodies and encoded headers wrap their
// base64 over several lines. A failed decode yields the marker text instead of an empty string, so
// a comparison against it fails with a readable value.
std::string decodeBase64Lines(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == ' '; });
  const auto bytes = tavrello::platform::base64Decode(text);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<bad base64>";
}

// ---- A local SMTP server -------------------------------------------------

struct ReceivedMail {
  std::string auth_user;
  std::string auth_password;
  std::string from;
  std::vector<std::string> recipients;
  std::string data;
};

// Plain SMTP with AUTH PLAIN on a free loopback port. Offers no STARTTLS,
// so a client that insists on TLS must give up before sending anything.
class FakeSmtpServer {
 public:
  // Port 0 lets the kernel choose a free loopback port, and getsockname reads that choice back
  // into port_. The serving thread starts last, after the socket listens and port_ is set, so a
  // client using port() right after construction finds the socket ready. An empty password accepts
  // any credentials.
  explicit FakeSmtpServer(std::string password = "") : password_(std::move(password)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // The flag is set before the listener is shut down. The accept that then fails ends serve()
  // instead of waiting for another client, and join can return.
  ~FakeSmtpServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }

  int port() const { return port_; }
  // Returns a copy taken under the lock, so the test can read it while the serving thread may
  // still append.
  std::vector<ReceivedMail> mails() {
    std::lock_guard lock(mutex_);
    return mails_;
  }
  // Every command line received, to show what was (not) sent.
  std::vector<std::string> commands() {
    std::lock_guard lock(mutex_);
    return commands_;
  }

 private:
  // Serves one client at a time, each conversation to its end. A failed accept, such as the one
  // the destructor causes, ends the thread.
  void serve() {
    while (!stopping_) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      converse(client);
      ::close(client);
    }
  }

  // MSG_NOSIGNAL keeps a write to a client that has already hung up from raising SIGPIPE in the
  // test process.
  static void say(int client, const std::string& text) { ::send(client, text.data(), text.size(), MSG_NOSIGNAL); }

  // One line without its CRLF; false when the client is gone.
  bool readLine(int client, std::string& buffer, std::string& line) {
    while (true) {
      const auto end = buffer.find("\r\n");
      if (end != std::string::npos) {
        line = buffer.substr(0, end);
        buffer.erase(0, end + 2);
        return true;
      }
      char chunk[4096];
      const auto got = ::recv(client, chunk, sizeof chunk, 0);
      if (got <= 0) return false;
      buffer.append(chunk, static_cast<std::size_t>(got));
    }
  }

  // For "\0user\0pw", first is 0 and second is 5. The user is substr(1, 4), which is "user", and
  // the password is the rest, "pw". When the text lacks both NULs, the fields stay empty. An empty
  // password_ means any login gets the 235 answer.
  void acceptAuth(int client, const std::string& encoded, ReceivedMail& mail) {
    // AUTH PLAIN is base64 of "authzid \0 user \0 password".
    const std::string plain = decodeBase64Lines(encoded);
    const auto first = plain.find('\0');
    const auto second = plain.find('\0', first + 1);
    if (first != std::string::npos && second != std::string::npos) {
      mail.auth_user = plain.substr(first + 1, second - first - 1);
      mail.auth_password = plain.substr(second + 1);
    }
    if (!password_.empty() && mail.auth_password != password_) {
      say(client, "535 5.7.8 Authentication credentials invalid\r\n");
    } else {
      say(client, "235 2.7.0 Authentication successful\r\n");
    }
  }

  // One ReceivedMail per connection. Recipients pile up across RCPT TO lines, and the mail is
  // stored each time a DATA block ends. Commands are matched on an upper-case copy, while values
  // are cut from the original line, so case is kept.
  void converse(int client) {
    std::string buffer;
    std::string line;
    ReceivedMail mail;
    say(client, "220 fake.local ESMTP\r\n");
    // Each line is recorded before it is handled, so commands() shows even commands the server
    // went on to refuse.
    while (readLine(client, buffer, line)) {
      {
        std::lock_guard lock(mutex_);
        commands_.push_back(line);
      }
      std::string upper = line;
      for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (upper.starts_with("EHLO")) {
        // Advertises AUTH PLAIN and 8BITMIME but no STARTTLS. This is what lets the TLS test see
        // the client stop before logging in.
        say(client, "250-fake.local\r\n250-AUTH PLAIN\r\n250 8BITMIME\r\n");
      } else if (upper.starts_with("HELO")) {
        say(client, "250 fake.local\r\n");
      } else if (upper.starts_with("AUTH PLAIN ")) {
        // 11 is the length of "AUTH PLAIN ", so the rest of the line is the base64 credentials.
        acceptAuth(client, line.substr(11), mail);
      } else if (upper == "AUTH PLAIN") {
        say(client, "334 \r\n");
        // The credentials line that answers the 334 prompt is read here directly, so it is not
        // added to commands_.
        if (!readLine(client, buffer, line)) return;
        acceptAuth(client, line, mail);
      } else if (upper.starts_with("MAIL FROM:")) {
        mail.from = line.substr(10);
        say(client, "250 OK\r\n");
      } else if (upper.starts_with("RCPT TO:")) {
        mail.recipients.push_back(line.substr(8));
        say(client, "250 OK\r\n");
      } else if (upper == "DATA") {
        say(client, "354 End data with <CR><LF>.<CR><LF>\r\n");
        std::string data;
        while (readLine(client, buffer, line) && line != ".") data += line + "\r\n";
        mail.data = data;
        {
          std::lock_guard lock(mutex_);
          mails_.push_back(mail);
        }
        say(client, "250 OK queued\r\n");
      } else if (upper == "QUIT") {
        say(client, "221 Bye\r\n");
        return;
      } else {
        // Any other command, for example RSET, gets a plain 250 so the client carries on.
        say(client, "250 OK\r\n");
      }
    }
  }

  // Empty means AUTH always succeeds. Otherwise only this exact password gets 235.
  std::string password_;
  int listener_ = -1;
  int port_ = 0;
  // Written by the destructor on the test thread and read by the serving thread, hence atomic.
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  // Guards mails_ and commands_, which the serving thread appends to while the test thread copies
  // them.
  std::mutex mutex_;
  std::vector<ReceivedMail> mails_;
  std::vector<std::string> commands_;
};

// ---- Local HTTP services -------------------------------------------------

struct ReceivedRequest {
  // Path of the POST, for example "/send". The two header fields are empty when the request lacks
  // them.
  std::string path;
  std::string authorization;
  std::string api_key;
  // Parsed without exceptions, so a body that is not JSON is stored as a discarded value instead
  // of failing the handler.
  json body;
};

// An HTTP service on a free loopback port that records each POST and
// answers with `answer(path, body)` -> (status, body text).
class FakeWebService {
 public:
  using Answer = std::function<std::pair<int, std::string>(const std::string& path, const json& body)>;

  // The "/.*" pattern routes every POST path to one handler. It records the request under the
  // lock, then asks answer_ for the status and body. bind_to_any_port picks a free loopback port
  // before the listening thread starts.
  explicit FakeWebService(Answer answer) : answer_(std::move(answer)) {
    server_.Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
      const auto body = json::parse(request.body, nullptr, false);
      {
        std::lock_guard lock(mutex_);
        received_.push_back({request.path, request.get_header_value("Authorization"),
                             request.get_header_value("x-goog-api-key"), body});
      }
      const auto [status, text] = answer_(request.path, body);
      response.status = status;
      response.set_content(text, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The socket already listens; wait only so that stop() finds the
    // loop running and can end it.
    while (!server_.is_running()) std::this_thread::yield();
  }
  // stop() ends listen_after_bind on the other thread, and join waits for it to return.
  ~FakeWebService() {
    server_.stop();
    thread_.join();
  }

  std::string address(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<ReceivedRequest> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  // Lets one test swap the reply between cases without restarting the service. Requests after the
  // swap get the new answer.
  void answerWith(Answer answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }

 private:
  httplib::Server server_;
  Answer answer_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
};

// The returned answer ignores path and request body. It dumps the captured body afresh on every
// call.
FakeWebService::Answer answering(int status, json body) {
  return [status, body](const std::string&, const json&) { return std::make_pair(status, body.dump()); };
}

// ---- The suite -------------------------------------------------------------

const std::string kJpegBytes = std::string("\xFF\xD8\xFF\xE0", 4) + std::string("JFIF invoice picture");
// The text the server shows in place of a stored secret. Tests compare settings answers against it
// and also send it back as a key to mean "use the stored one".
const std::string kMask = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";

// Shares the fake services' setup across tests. Each test starts a fresh server through the base
// class, logged in as company 1's admin. The helpers build request bodies.
class OutsideServicesTest : public MastersApiTest {
 protected:
  // The switch lets the server talk plain SMTP to FakeSmtpServer, which has no TLS. The TLS test
  // restarts the server without it.
  ServerOptions initialOptions() override {
    ServerOptions options;
    options.env["TAVRELLO_SMTP_INSECURE_FOR_TESTS"] = "1";
    return options;
  }

  // Saves the settings record with `fields` added to what was saved before.
  void setSettings(const json& fields) {
    settings_.update(fields);
    auto record = settings_;
    record["company_id"] = 1;
    const auto answer = call("POST", "/api/settings", record);
    ASSERT_EQ(answer["success"], true) << answer.dump();
  }

  // recipient_field is "email" or "phone", so one body serves both the mail and the messaging
  // statement. One Sales entry of 1180.5 gives the amounts the tests look for, such as "1,180.50
  // Dr".
  json statementBody(const std::string& recipient_field, const std::string& recipient) {
    return {{"company_id", 1},
            {"ledger_id", nullptr},
            {"party_name", "Ramesh"},
            {recipient_field, recipient},
            {"amount", 1180.5},
            {"from_date", "2025-04-01"},
            {"to_date", "2026-03-31"},
            {"balance_type", "Dr"},
            {"entries",
             {{{"vch_date", "2025-04-05"}, {"particulars", "Sales"}, {"vch_type", "Sales"}, {"vch_no", "INV/1"},
               {"dr", 1180.5}, {"cr", 0}}}}};
  }

  // The picture travels under base64_pdf as a data URL. The grand total 1864 is what the caption
  // shows as "1,864.00".
  json invoiceBody(const std::string& phone, const std::string& picture) {
    return {{"company_id", 1},       {"party_name", "Ramesh"}, {"phone", phone},          {"vch_no", "INV/7"},
            {"grand_total", 1864},   {"vch_type", "Tax Invoice"},
            {"base64_pdf", picture}};
  }

  // A data URL with the JPEG media type around kJpegBytes, which the gateway test decodes back to
  // the same bytes.
  static std::string jpegAddress() {
    return "data:image/jpeg;base64," + tavrello::platform::base64Encode(tavrello::platform::asBytes(kJpegBytes));
  }

  // Everything saved so far through setSettings, merged field by field.
  json settings_ = json::object();
};

// Every call refuses a caller without a session.
TEST_F(OutsideServicesTest, EveryCallNeedsASession) {
  // Covers each outside-service route plus the bug report. The request carries no bearer token, so
  // each must answer 401 with the usual failure envelope.
  for (const std::string path : {"/api/smart/send-email-statement", "/api/smart/send-whatsapp-statement",
                                 "/api/smart/send-invoice-wa", "/api/ewaybill/distance", "/api/ewaybill/generate",
                                 "/api/smart/voice-entry", "/api/smart/ask-vizor", "/api/smart/inventory-predictor",
                                 "/api/system/report-bug"}) {
    const auto result = postJson(path, R"({"company_id":1})");
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 401) << path;
    EXPECT_EQ(envelopeOf(result)["success"], false) << path;
  }
}

TEST_F(OutsideServicesTest, WithoutSettingsEachServiceSaysItIsNotSetUp) {
  // No settings were saved, so each route must refuse with its own not-set-up text before trying
  // to reach anything.
  const std::vector<std::tuple<std::string, json, std::string>> cases = {
      {"/api/smart/send-email-statement", statementBody("email", "party@example.com"), "E-mail is not set up"},
      {"/api/smart/send-whatsapp-statement", statementBody("phone", "9876543210"), "WhatsApp is not linked yet"},
      {"/api/smart/send-invoice-wa", invoiceBody("9876543210", jpegAddress()), "WhatsApp is not linked yet"},
      {"/api/ewaybill/distance", {{"from_pin", "452001"}, {"to_pin", "110001"}}, "e-way bill portal is not set up"},
      {"/api/ewaybill/generate", {{"invoice_no", "INV/7"}, {"distance", 120}, {"vehicle_no", "MP09AB1234"}},
       "e-way bill portal is not set up"},
  };
  for (const auto& [path, body, words] : cases) {
    const auto answer = call("POST", path, body);
    EXPECT_EQ(answer["success"], false) << path;
    EXPECT_NE(answer["message"].get<std::string>().find(words), std::string::npos) << path << ": " << answer.dump();
  }
}

TEST_F(OutsideServicesTest, StatementMailArrivesWithTheStatementAttached) {
  // The fake accepts any password here. The test checks instead that the stored one reaches AUTH
  // unchanged, spaces included.
  FakeSmtpServer smtp;
  setSettings({{"smtp_user", "shop@example.com"}, {"smtp_pass", "abcd efgh ijkl mnop"},
               {"smtp_host", "127.0.0.1"}, {"smtp_port", std::to_string(smtp.port())}});
  // The password is sealed: the settings answer shows only the mask.
  EXPECT_EQ(call("GET", "/api/settings/1")["data"]["smtp_pass"], kMask);

  const auto answer = call("POST", "/api/smart/send-email-statement", statementBody("email", "party@example.com"));
  ASSERT_EQ(answer["success"], true) << answer.dump();
  EXPECT_EQ(answer["message"], "Statement e-mailed to party@example.com.");

  // Exactly one mail is expected, so a retry or a duplicate send would show up here.
  const auto mails = smtp.mails();
  ASSERT_EQ(mails.size(), 1u);
  const auto& mail = mails[0];
  EXPECT_EQ(mail.auth_user, "shop@example.com");
  EXPECT_EQ(mail.auth_password, "abcd efgh ijkl mnop");
  EXPECT_EQ(mail.from, "<shop@example.com>");
  EXPECT_EQ(mail.recipients, std::vector<std::string>{"<party@example.com>"});
  EXPECT_NE(mail.data.find("To: <party@example.com>\r\n"), std::string::npos);

  // The subject names the party and the company (UTF-8 header words).
  const auto subject_at = mail.data.find("Subject: ");
  ASSERT_NE(subject_at, std::string::npos);
  std::string subject;
  // Walks each encoded word between "Subject: " and the Date header. 10 is the length of
  // "=?UTF-8?B?", so each payload runs from there to the next "?=". The decoded pieces are joined,
  // so a subject split over several words compares as one string.
  for (auto at = mail.data.find("=?UTF-8?B?", subject_at); at != std::string::npos && at < mail.data.find("\r\nDate:");
       at = mail.data.find("=?UTF-8?B?", at + 1)) {
    const auto end = mail.data.find("?=", at + 10);
    subject += decodeBase64Lines(mail.data.substr(at + 10, end - at - 10));
  }
  EXPECT_EQ(subject, "Ledger Statement - Ramesh - Sharma Traders");

  // The attachment is the statement as CSV.
  const auto disposition = mail.data.find("Content-Disposition: attachment; filename=\"Tavrello_Ledger_Ramesh.csv\"");
  ASSERT_NE(disposition, std::string::npos) << mail.data;
  // The part body starts after the blank line that ends its headers and stops at the next MIME
  // boundary line.
  const auto body_start = mail.data.find("\r\n\r\n", disposition) + 4;
  const auto csv = decodeBase64Lines(mail.data.substr(body_start, mail.data.find("--=_tavrello", body_start) - body_start));
  // The entry date 2025-04-05 appears as 05-04-2025, and amounts carry two decimals, with 0 as
  // "0.00".
  EXPECT_NE(csv.find("\"05-04-2025\",\"Sales\",\"Sales\",\"INV/1\",\"1180.50\",\"0.00\""), std::string::npos) << csv;
  EXPECT_NE(csv.find("\"1,180.50 Dr\""), std::string::npos) << csv;
}

// The reports the data folder holds, as stored.
std::vector<json> storedBugReports(const std::filesystem::path& data_dir) {
  std::vector<json> reports;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(data_dir / "bug-reports", error)) {
    reports.push_back(json::parse(readBytes(entry.path())));
  }
  return reports;
}

TEST_F(OutsideServicesTest, BugReportLandsInTheDataFolderAndAtTheMailServer) {
  FakeSmtpServer smtp;
  setSettings({{"smtp_user", "shop@example.com"}, {"smtp_pass", "app-pass"}, {"smtp_host", "127.0.0.1"},
               {"smtp_port", std::to_string(smtp.port())}});
  const auto answer = call("POST", "/api/system/report-bug",
                           {{"company_name", "Sharma Traders"}, {"screen_name", "Sales"}, {"user_role", "Admin"},
                            {"message", "When I click save, the amount shows zero"}});
  ASSERT_EQ(answer["success"], true) << answer.dump();
  EXPECT_EQ(answer["data"]["mailed"], true);

  const auto stored = storedBugReports(data_dir_);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["company_id"], 1);
  EXPECT_EQ(stored[0]["company_name"], "Sharma Traders");
  EXPECT_EQ(stored[0]["screen_name"], "Sales");
  EXPECT_EQ(stored[0]["user_role"], "Admin");
  // The user is taken from the session's login, not from the request body.
  EXPECT_EQ(stored[0]["user"], "asha");
  EXPECT_EQ(stored[0]["message"], "When I click save, the amount shows zero");
  EXPECT_FALSE(stored[0]["version"].get<std::string>().empty());
  EXPECT_FALSE(stored[0]["reported_at"].get<std::string>().empty());
  EXPECT_EQ(stored[0]["id"], answer["data"]["id"]);

  const auto mails = smtp.mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"<shop@example.com>"});
  // The report text is the base64 text/plain part of the mail, cut out the same way as the
  // statement attachment.
  const auto part = mails[0].data.find("Content-Type: text/plain");
  ASSERT_NE(part, std::string::npos) << mails[0].data;
  const auto body_start = mails[0].data.find("\r\n\r\n", part) + 4;
  const auto text =
      decodeBase64Lines(mails[0].data.substr(body_start, mails[0].data.find("--=_tavrello", body_start) - body_start));
  EXPECT_NE(text.find("When I click save, the amount shows zero"), std::string::npos) << text;
  EXPECT_NE(text.find("Screen: Sales"), std::string::npos) << text;

  // The support console lists it.
  const auto listed = call("GET", "/api/system/bug-reports");
  ASSERT_EQ(listed["data"].size(), 1u) << listed.dump();
  EXPECT_EQ(listed["data"][0]["id"], answer["data"]["id"]);
}

TEST_F(OutsideServicesTest, BugReportWithoutMailIsStoredAndABlankOneIsRefused) {
  // A message of only spaces and a newline counts as blank. It is refused, and no file is written.
  const auto blank = call("POST", "/api/system/report-bug", {{"screen_name", "Sales"}, {"message", "  \n "}});
  EXPECT_EQ(blank["success"], false);
  EXPECT_TRUE(storedBugReports(data_dir_).empty());

  // No SMTP settings were saved, so the report is still stored, mailed is false, and missing names
  // get default text.
  const auto answer = call("POST", "/api/system/report-bug", {{"message", "Stock shows minus"}});
  ASSERT_EQ(answer["success"], true) << answer.dump();
  EXPECT_EQ(answer["data"]["mailed"], false);
  const auto stored = storedBugReports(data_dir_);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["screen_name"], "Unknown Screen");
  EXPECT_EQ(stored[0]["company_name"], "Company Not Selected");
}

TEST_F(OutsideServicesTest, StatementMailRefusesBadRequestsAndSendsNothing) {
  FakeSmtpServer smtp;
  setSettings({{"smtp_user", "shop@example.com"}, {"smtp_pass", "app-pass"}, {"smtp_host", "127.0.0.1"},
               {"smtp_port", std::to_string(smtp.port())}});
  auto no_lines = statementBody("email", "party@example.com");
  no_lines["entries"] = json::array();
  auto lines_not_a_list = statementBody("email", "party@example.com");
  lines_not_a_list["entries"] = "Sales";
  const std::vector<std::pair<json, std::string>> cases = {
      {statementBody("email", "party@example.com\r\nBcc: victim@example.com"), "one valid e-mail address"},
      {statementBody("email", "a@example.com, b@example.com"), "one valid e-mail address"},
      {statementBody("email", "Ramesh <party@example.com>"), "one valid e-mail address"},
      {statementBody("email", ""), "one valid e-mail address"},
      {no_lines, "No transactions found to send."},
      {lines_not_a_list, "must be a list"},
  };
  for (const auto& [body, words] : cases) {
    const auto answer = call("POST", "/api/smart/send-email-statement", body);
    EXPECT_EQ(answer["success"], false) << body.dump();
    EXPECT_NE(answer["message"].get<std::string>().find(words), std::string::npos) << answer.dump();
  }
  // No command line reached the fake, so refused requests are checked before any mail connection.
  EXPECT_TRUE(smtp.commands().empty());
}

TEST_F(OutsideServicesTest, MailServerFailuresAreReportedClearly) {
  // Only "the-right-password" gets 235, so the saved wrong password draws a 535, which the server
  // reports as a refused login.
  FakeSmtpServer smtp("the-right-password");
  setSettings({{"smtp_user", "shop@example.com"}, {"smtp_pass", "a-wrong-password"}, {"smtp_host", "127.0.0.1"},
               {"smtp_port", std::to_string(smtp.port())}});
  auto answer = call("POST", "/api/smart/send-email-statement", statementBody("email", "party@example.com"));
  EXPECT_EQ(answer["success"], false);
  EXPECT_NE(answer["message"].get<std::string>().find("refused the login"), std::string::npos) << answer.dump();
  EXPECT_TRUE(smtp.mails().empty());

  // Nobody listens on this port.
  setSettings({{"smtp_port", std::to_string(freePort())}});
  answer = call("POST", "/api/smart/send-email-statement", statementBody("email", "party@example.com"));
  EXPECT_EQ(answer["success"], false);
  EXPECT_NE(answer["message"].get<std::string>().find("could not be reached"), std::string::npos) << answer.dump();
}

// Outside the tests TLS is required: a mail server without STARTTLS gets
// no password and no message.
TEST_F(OutsideServicesTest, WithoutTheTestSwitchMailInsistsOnTls) {
  FakeSmtpServer smtp;
  setSettings({{"smtp_user", "shop@example.com"}, {"smtp_pass", "app-pass"}, {"smtp_host", "127.0.0.1"},
               {"smtp_port", std::to_string(smtp.port())}});
  // A fresh server means a fresh session, hence the new login before calling.
  startServer();  // the default options: test routes on, no plain SMTP switch
  admin_ = bearer(loginToken(1));
  const auto answer = call("POST", "/api/smart/send-email-statement", statementBody("email", "party@example.com"));
  EXPECT_EQ(answer["success"], false) << answer.dump();
  EXPECT_NE(answer["message"].get<std::string>().find("secure (TLS)"), std::string::npos) << answer.dump();
  EXPECT_TRUE(smtp.mails().empty());
  // Beyond sending no mail, no AUTH line may appear, so the password never left the server.
  for (const auto& command : smtp.commands()) EXPECT_FALSE(command.starts_with("AUTH")) << command;
}

TEST_F(OutsideServicesTest, InvoicePictureGoesToTheGatewayWithTheToken) {
  FakeWebService gateway(answering(200, {{"success", true}, {"id", "wamid.1"}}));
  setSettings({{"whatsapp_api_url", gateway.address("/send")}, {"whatsapp_api_token", "wa-token-1"}});
  EXPECT_EQ(call("GET", "/api/settings/1")["data"]["whatsapp_api_token"], kMask);

  // The spaced ten-digit number comes out as "919876543210": spaces removed and 91 put in front.
  const auto answer = call("POST", "/api/smart/send-invoice-wa", invoiceBody("98765 43210", jpegAddress()));
  ASSERT_EQ(answer["success"], true) << answer.dump();
  EXPECT_EQ(answer["message"], "Invoice sent on WhatsApp to 919876543210.");

  const auto received = gateway.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].path, "/send");
  // The stored token goes out as a bearer header, although the settings answer above only shows
  // the mask.
  EXPECT_EQ(received[0].authorization, "Bearer wa-token-1");
  const auto& body = received[0].body;
  EXPECT_EQ(body["to"], "919876543210");
  EXPECT_EQ(body["type"], "image");
  EXPECT_EQ(body["image"]["media_type"], "image/jpeg");
  EXPECT_EQ(decodeBase64Lines(body["image"]["data_base64"]), kJpegBytes);
  const std::string caption = body["image"]["caption"];
  EXPECT_NE(caption.find("Tax Invoice No. INV/7 for Rs. 1,864.00"), std::string::npos) << caption;
  EXPECT_NE(caption.find("Sharma Traders"), std::string::npos) << caption;
}

TEST_F(OutsideServicesTest, StatementGoesToTheGatewayAsText) {
  FakeWebService gateway(answering(200, {{"success", true}}));
  setSettings({{"whatsapp_api_url", gateway.address("/send")}, {"whatsapp_api_token", "wa-token-1"}});
  // A number already carrying +91 gives the same twelve digits, with no second 91 added.
  const auto answer = call("POST", "/api/smart/send-whatsapp-statement", statementBody("phone", "+91 98765 43210"));
  ASSERT_EQ(answer["success"], true) << answer.dump();
  const auto received = gateway.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].body["to"], "919876543210");
  EXPECT_EQ(received[0].body["type"], "text");
  const std::string text = received[0].body["text"];
  EXPECT_NE(text.find("Dear Ramesh"), std::string::npos) << text;
  EXPECT_NE(text.find("Rs. 1,180.50 Dr"), std::string::npos) << text;
}

TEST_F(OutsideServicesTest, WhatsAppRefusesBadNumbersAndPicturesBeforeSending) {
  FakeWebService gateway(answering(200, {{"success", true}}));
  setSettings({{"whatsapp_api_url", gateway.address("/send")}, {"whatsapp_api_token", "wa-token-1"}});
  const std::string png = "data:image/png;base64," + tavrello::platform::base64Encode(tavrello::platform::asBytes(kJpegBytes));
  // 5 MiB of padding on top of the picture bytes pushes the decoded size past the limit.
  const std::string big = "data:image/jpeg;base64," + tavrello::platform::base64Encode(tavrello::platform::asBytes(
                                                          kJpegBytes + std::string(5u * 1024 * 1024, 'x')));
  const std::vector<std::tuple<std::string, json, std::string>> cases = {
      {"/api/smart/send-invoice-wa", invoiceBody("12345", jpegAddress()), "valid 10-digit Indian mobile"},
      {"/api/smart/send-invoice-wa", invoiceBody("", jpegAddress()), "valid 10-digit Indian mobile"},
      {"/api/smart/send-invoice-wa", invoiceBody("9876543210", png), "not a JPEG picture"},
      {"/api/smart/send-invoice-wa", invoiceBody("9876543210", "data:image/jpeg;base64,@@@@"), "not a JPEG picture"},
      {"/api/smart/send-invoice-wa", invoiceBody("9876543210", ""), "not a JPEG picture"},
      {"/api/smart/send-invoice-wa", invoiceBody("9876543210", big), "larger than 5 MB"},
      {"/api/smart/send-whatsapp-statement", statementBody("phone", "5555555555"), "valid 10-digit Indian mobile"},
  };
  for (const auto& [path, body, words] : cases) {
    const auto answer = call("POST", path, body);
    EXPECT_EQ(answer["success"], false) << path;
    EXPECT_NE(answer["message"].get<std::string>().find(words), std::string::npos) << answer.dump();
  }
  // Every case is refused before any request reaches the gateway.
  EXPECT_TRUE(gateway.received().empty());
}

TEST_F(OutsideServicesTest, GatewayRefusalsAndSettingsMistakesAreReported) {
  FakeWebService gateway(answering(401, {{"error", "bad token"}}));
  // Each case swaps both the reply and the saved URL. The gateway's own 401, an error message or
  // success false must each come back as a readable refusal. A plain http URL to a host other than
  // loopback is refused before sending, while the loopback http address of the fake is accepted.
  const std::vector<std::tuple<std::string, FakeWebService::Answer, std::string>> cases = {
      {gateway.address("/send"), answering(401, {{"error", "bad token"}}), "refused the token"},
      {gateway.address("/send"), answering(500, {{"message", "queue full"}}), "did not send the message: queue full"},
      {gateway.address("/send"), answering(200, {{"success", false}, {"message", "not on WhatsApp"}}),
       "not on WhatsApp"},
      {"http://192.0.2.10/send", answering(200, {}), "must start with https://"},
  };
  for (const auto& [url, reply, words] : cases) {
    gateway.answerWith(reply);
    setSettings({{"whatsapp_api_url", url}, {"whatsapp_api_token", "wa-token-1"}});
    const auto answer = call("POST", "/api/smart/send-invoice-wa", invoiceBody("9876543210", jpegAddress()));
    EXPECT_EQ(answer["success"], false) << url;
    EXPECT_NE(answer["message"].get<std::string>().find(words), std::string::npos) << answer.dump();
  }
}

TEST_F(OutsideServicesTest, EwayBillCallsGoToThePortalWithTheAccount) {
  // Answers by path, so one fake serves both calls. The distance call gets 37 and anything else
  // gets an issued bill.
  FakeWebService portal([](const std::string& path, const json&) {
    if (path == "/ewb/distance") return std::make_pair(200, json{{"distance", 37}}.dump());
    return std::make_pair(200, json{{"ewb_no", "331001234567"}, {"ewb_date", "15/12/2026 10:00:00"},
                                    {"valid_upto", "16/12/2026 23:59:00"}}
                                   .dump());
  });
  // The saved URL ends in "/ewb/", and the server adds "distance" or "generate" to it, as the
  // paths checked below show.
  setSettings({{"eway_api_url", portal.address("/ewb/")}, {"nicUsername", "sharma_api"}, {"nicPassword", "nic-pass"}});
  EXPECT_EQ(call("GET", "/api/settings/1")["data"]["nicPassword"], kMask);

  const auto distance = call("POST", "/api/ewaybill/distance", {{"from_pin", "452001"}, {"to_pin", "110001"}});
  ASSERT_EQ(distance["success"], true) << distance.dump();
  EXPECT_EQ(distance["distance"], 37);

  const auto generated = call("POST", "/api/ewaybill/generate",
                              {{"company_id", 1}, {"invoice_no", "INV/7"}, {"distance", "120"}, {"vehicle_no", "mp 09 ab 1234"}});
  ASSERT_EQ(generated["success"], true) << generated.dump();
  EXPECT_EQ(generated["ewb_no"], "331001234567");
  EXPECT_EQ(generated["message"], "E-Way Bill generated.");

  const auto received = portal.received();
  ASSERT_EQ(received.size(), 2u);
  // The portal account goes as HTTP Basic: base64 of "username:password".
  const std::string basic = "Basic " + tavrello::platform::base64Encode(tavrello::platform::asBytes("sharma_api:nic-pass"));
  EXPECT_EQ(received[0].path, "/ewb/distance");
  EXPECT_EQ(received[0].authorization, basic);
  EXPECT_EQ(received[0].body, (json{{"from_pin", "452001"}, {"to_pin", "110001"}}));
  EXPECT_EQ(received[1].path, "/ewb/generate");
  EXPECT_EQ(received[1].body["doc_no"], "INV/7");
  EXPECT_EQ(received[1].body["distance"], 120);
  EXPECT_EQ(received[1].body["vehicle_no"], "MP09AB1234");
}

TEST_F(OutsideServicesTest, EwayBillRefusesBadInputBeforeAskingThePortal) {
  FakeWebService portal(answering(200, {{"distance", 1}}));
  setSettings({{"eway_api_url", portal.address()}, {"nicUsername", "u"}, {"nicPassword", "p"}});
  // Starts from a valid generate body and overlays the fields a case changes, so each case breaks
  // one rule.
  const auto generate = [](json fields) {
    json body = {{"invoice_no", "INV/7"}, {"distance", 120}, {"vehicle_no", "MP09AB1234"}};
    body.update(fields);
    return body;
  };
  const std::vector<std::tuple<std::string, json, std::string>> cases = {
      {"/api/ewaybill/distance", {{"from_pin", "452001"}, {"to_pin", "11000"}}, "destination PIN code must be 6 digits"},
      {"/api/ewaybill/distance", {{"from_pin", "45200A"}, {"to_pin", "110001"}}, "dispatch PIN code must be 6 digits"},
      {"/api/ewaybill/distance", {{"from_pin", "052001"}, {"to_pin", "110001"}}, "dispatch PIN code must be 6 digits"},
      {"/api/ewaybill/distance", {{"from_pin", "452001"}}, "destination PIN code must be 6 digits"},
      {"/api/ewaybill/generate", generate({{"distance", 0}}), "between 1 and 4000 km"},
      {"/api/ewaybill/generate", generate({{"distance", 4001}}), "between 1 and 4000 km"},
      {"/api/ewaybill/generate", generate({{"distance", "far"}}), "whole kilometres"},
      {"/api/ewaybill/generate", generate({{"distance", 12.5}}), "whole kilometres"},
      {"/api/ewaybill/generate", generate({{"vehicle_no", "1234"}}), "valid vehicle number"},
      {"/api/ewaybill/generate", generate({{"invoice_no", ""}}), "Enter the invoice number"},
      {"/api/ewaybill/generate", generate({{"invoice_no", "INV/2026-27/000001"}}), "at most 16 characters"},
  };
  for (const auto& [path, body, words] : cases) {
    const auto answer = call("POST", path, body);
    EXPECT_EQ(answer["success"], false) << body.dump();
    EXPECT_NE(answer["message"].get<std::string>().find(words), std::string::npos) << answer.dump();
  }
  // Nothing reached the portal for any of the refused cases.
  EXPECT_TRUE(portal.received().empty());

  // The portal's own refusal is passed on.
  portal.answerWith(answering(400, {{"message", "Invalid vehicle format for this state"}}));
  const auto refused = call("POST", "/api/ewaybill/generate", generate(json::object()));
  EXPECT_EQ(refused["success"], false);
  EXPECT_NE(refused["message"].get<std::string>().find("Invalid vehicle format for this state"), std::string::npos)
      << refused.dump();
}

TEST_F(OutsideServicesTest, DictationIsReadByTheRulesAndMatchedToTheMasters) {
  // Masters for the matcher: a debtor ledger and two items the spoken words can map to.
  createLedger({{"ledger_name", "Ramesh Kumar"}, {"group_name", "Sundry Debtors"}});
  createItem({{"item_name", "Sugar"}});
  createItem({{"item_name", "Toor Dal"}});
  const std::vector<std::pair<std::string, json>> cases = {
      {"Ramesh ko 10 kilo chini 45 rupaye aur 2 kilo daal 90 rupaye",
       {{"party_name", "Ramesh Kumar"},
        {"items",
         {{{"name", "Sugar"}, {"qty", 10}, {"rate", 45}, {"unit", "Kg"}},
          {{"name", "Toor Dal"}, {"qty", 2}, {"rate", 90}, {"unit", "Kg"}}}},
        {"source", "rules"}}},
      {"sell 5 bags cement at 380.5 to Sharma Traders",
       {{"party_name", "Sharma Traders"},
        {"items", {{{"name", "cement"}, {"qty", 5}, {"rate", 380.5}, {"unit", "Bag"}}}},
        {"source", "rules"}}},
  };
  for (const auto& [text, expected] : cases) {
    const auto answer = call("POST", "/api/smart/voice-entry", {{"text", text}, {"apiKey", ""}});
    ASSERT_EQ(answer["success"], true) << answer.dump();
    EXPECT_EQ(answer["parsedData"], expected) << text;
  }
  // Empty text, spaces and filler words alone yield no entry, so each must fail with a message.
  for (const std::string nothing : {"", "   ", "aur , and"}) {
    const auto answer = call("POST", "/api/smart/voice-entry", {{"text", nothing}, {"apiKey", ""}});
    EXPECT_EQ(answer["success"], false) << nothing;
    EXPECT_FALSE(answer["message"].get<std::string>().empty());
  }
}

TEST_F(OutsideServicesTest, DictationUsesTheAiProviderWhenAKeyIsSetAndFallsBackToTheRules) {
  createItem({{"item_name", "Sugar"}});
  const json draft = {{"party_name", "Ramesh Kumar"}, {"items", {{{"name", "Sugar"}, {"qty", 12}, {"rate", 44}}}}};
  // The reply nests the draft as JSON text at candidates[0].content.parts[0].text. The server
  // parses it from there and adds source "ai" itself.
  const json provider_answer = {{"candidates", {{{"content", {{"parts", {{{"text", draft.dump()}}}}}}}}}};
  FakeWebService provider(answering(200, provider_answer));
  setSettings({{"ai_api_url", provider.address("/v1/generate")}, {"aiApiKey", "stored-ai-key"}});
  const std::string text = "Ramesh ko barah kilo chini 44 rupaye";

  // A key typed on the screen, and the mask that stands for the stored key.
  for (const auto& [sent, used] : std::vector<std::pair<std::string, std::string>>{{"typed-key", "typed-key"},
                                                                                  {kMask, "stored-ai-key"}}) {
    const auto before = provider.received().size();
    const auto answer = call("POST", "/api/smart/voice-entry", {{"text", text}, {"apiKey", sent}});
    ASSERT_EQ(answer["success"], true) << answer.dump();
    EXPECT_EQ(answer["parsedData"]["source"], "ai");
    EXPECT_EQ(answer["parsedData"]["party_name"], "Ramesh Kumar");
    EXPECT_EQ(answer["parsedData"]["items"][0]["qty"], 12);
    const auto received = provider.received();
    ASSERT_EQ(received.size(), before + 1);
    EXPECT_EQ(received.back().api_key, used);
    // The prompt must carry the spoken text and the item masters' names for the provider to match
    // against.
    const std::string prompt = received.back().body["contents"][0]["parts"][0]["text"];
    EXPECT_NE(prompt.find(text), std::string::npos);
    EXPECT_NE(prompt.find("Sugar"), std::string::npos);
  }

  // A failing or confused provider leaves the rules' answer.
  for (const auto& reply : {answering(500, {{"error", "overloaded"}}), answering(200, {{"candidates", json::array()}}),
                            answering(200, {{"candidates", {{{"content", {{"parts", {{{"text", "sorry"}}}}}}}}}})}) {
    provider.answerWith(reply);
    const auto answer = call("POST", "/api/smart/voice-entry", {{"text", text}, {"apiKey", "typed-key"}});
    ASSERT_EQ(answer["success"], true) << answer.dump();
    EXPECT_EQ(answer["parsedData"]["source"], "rules");
    EXPECT_EQ(answer["parsedData"]["party_name"], "Ramesh");
    EXPECT_EQ(answer["parsedData"]["items"][0]["name"], "Sugar");
    EXPECT_EQ(answer["parsedData"]["items"][0]["qty"], 12);
    EXPECT_EQ(answer["parsedData"]["items"][0]["rate"], 44);
  }
}


// Issued e-way bills are kept, and the outward documents of the GST report
// (which the e-way bill report reads) carry them.
class EwayRegisterTest : public OutsideServicesTest {
 protected:
  // Keeps the plain-SMTP switch and fixes the date the server takes as today to the day the sales
  // below are dated.
  ServerOptions initialOptions() override {
    auto options = OutsideServicesTest::initialOptions();
    options.env["TAVRELLO_TEST_TODAY"] = "2025-06-30";
    return options;
  }

  // Posts one zero-tax sale to the ledger under the given voucher number. An empty eway_bill_no
  // leaves the number for the server to find from the issued bills.
  void sale(const std::string& vch_no, const std::string& eway_bill_no) {
    const auto answer = call("POST", "/api/vouchers/sales",
                             {{"company_id", 1}, {"hub_id", 1}, {"vch_type", "Sales"}, {"vch_no", vch_no},
                              {"party_name", "Ramesh Kumar"}, {"voucher_date", "2025-06-30"}, {"total_amount", 1000},
                              {"narration", ""}, {"eway_bill_no", eway_bill_no},
                              {"items", json::array({{{"item_name", "Sales Account"}, {"unit", "L/S"}, {"rate", 1000},
                                                      {"tax_percent", 0}}})}});
    ASSERT_EQ(answer["success"], true) << answer.dump();
  }
};

TEST_F(EwayRegisterTest, AnEwayBillGeneratedAtThePortalIsStoredAndListedWithItsInvoice) {
  int issued = 0;
  // The counter makes each issued bill distinct: the first call returns number …561 at 10:01:00,
  // the second …562 at 10:02:00.
  FakeWebService portal([&issued](const std::string&, const json& body) {
    ++issued;
    return std::make_pair(200, json{{"ewb_no", "33100123456" + std::to_string(issued)},
                                    {"ewb_date", "30/06/2025 10:0" + std::to_string(issued) + ":00"},
                                    {"valid_upto", "01/07/2025 23:59:00"},
                                    {"doc", body["doc_no"]}}
                                   .dump());
  });
  setSettings({{"eway_api_url", portal.address("/ewb/")}, {"nicUsername", "sharma_api"}, {"nicPassword", "nic-pass"}});
  createLedger({{"ledger_name", "Ramesh Kumar"}, {"group_name", "Sundry Debtors"}});

  const auto first = call("POST", "/api/ewaybill/generate",
                          {{"invoice_no", "INV/7"}, {"distance", "120"}, {"vehicle_no", "mp 09 ab 1234"}});
  ASSERT_EQ(first["success"], true) << first.dump();
  sale("INV/7", first["ewb_no"]);
  // The screen kept no number for this one: it is found by the invoice number.
  ASSERT_EQ(call("POST", "/api/ewaybill/generate", {{"invoice_no", "inv/8"}, {"distance", 15}, {"vehicle_no", "MP04-CD-42"}})["success"], true);
  sale("INV/8", "");
  // No bill was ever generated for INV/9, so its number must stay empty.
  sale("INV/9", "");

  const auto report = call("POST", "/api/reports/gst", {{"company_id", 1}, {"from_date", "2025-06-01"}, {"to_date", "2025-06-30"}});
  ASSERT_EQ(report["success"], true) << report.dump();
  std::map<std::string, json> by_number;
  for (const auto& document : report["gstr1"]) by_number[document["vch_no"]] = document;  // top level, as the screen reads it
  ASSERT_EQ(by_number.size(), 3u) << report.dump();
  EXPECT_EQ(by_number["INV/7"]["eway_bill_no"], "331001234561");
  EXPECT_EQ(by_number["INV/7"]["eway_bill_date"], "30/06/2025 10:01:00");
  EXPECT_EQ(by_number["INV/7"]["eway_valid_upto"], "01/07/2025 23:59:00");
  EXPECT_EQ(by_number["INV/7"]["vehicle_no"], "MP09AB1234");
  // The distance sent as text "120" is stored as the number 120.
  EXPECT_EQ(by_number["INV/7"]["distance_km"], 120);
  EXPECT_EQ(by_number["INV/8"]["eway_bill_no"], "331001234562");
  // The hyphens of "MP04-CD-42" are removed, as spaces were for the first vehicle.
  EXPECT_EQ(by_number["INV/8"]["vehicle_no"], "MP04CD42");
  EXPECT_EQ(by_number["INV/9"]["eway_bill_no"], "");
  // The same documents are also served under data, and both copies must match.
  EXPECT_EQ(report["data"]["gstr1"], report["gstr1"]);
}

}  // namespace
}  // namespace api_test
