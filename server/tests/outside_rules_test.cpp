// The checks that stand before every outside service: phone numbers,
// e-mail addresses, invoice pictures, service addresses, vehicle numbers,
// the composed mail, the statement file and the AI provider's answer.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/eway_service.hpp"
#include "app/statement_mail.hpp"
#include "app/voice_entry.hpp"
#include "domain/contact_rules.hpp"
#include "platform/crypto.hpp"
#include "platform/mail_client.hpp"
#include "platform/web_client.hpp"

namespace {

using namespace tavrello;

// Spaces, hyphens, dots, brackets and a leading +91, 91 or 0 are dropped; what remains must be ten
// digits starting 6 to 9, and it comes back prefixed with 91. Letters and line breaks refuse the
// whole text.
TEST(OutsideRules, IndianMobileNumbersForWhatsApp) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"9876543210", "919876543210"},
      {" 98765 43210 ", "919876543210"},
      {"+91 98765-43210", "919876543210"},
      {"919876543210", "919876543210"},
      {"09876543210", "919876543210"},
      {"(987) 654.3210", "919876543210"},
      {"6000000000", "916000000000"},
      {"5876543210", std::nullopt},     // mobiles start 6-9
      {"987654321", std::nullopt},      // nine digits
      {"98765432101", std::nullopt},    // eleven digits, no leading 0
      {"+1 2025550123", std::nullopt},  // another country
      {"+9876543210", std::nullopt},    // "+" without the country code
      {"98765abc10", std::nullopt},
      {"9876543210\r\nBcc: x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [typed, expected] : cases) EXPECT_EQ(domain::indianMobileForWhatsApp(typed), expected) << typed;
}

// Surrounding spaces are trimmed, but anything that could add a header, a second recipient or a
// display name is refused, as are malformed local parts and domains.
TEST(OutsideRules, OnlyOnePlainMailAddressIsAccepted) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"party@example.com", "party@example.com"},
      {"  first.last+tag@mail.example.co.in ", "first.last+tag@mail.example.co.in"},
      {"a@b.in", "a@b.in"},
      {"party@example.com\r\nBcc: victim@example.com", std::nullopt},  // header injection
      {"party@example.com\nSubject: x", std::nullopt},
      {"a@example.com, b@example.com", std::nullopt},  // a list
      {"a@example.com;b@example.com", std::nullopt},
      {"Party <party@example.com>", std::nullopt},  // display name
      {"party@@example.com", std::nullopt},
      {"party@example", std::nullopt},  // no dot in the domain
      {"party@-example.com", std::nullopt},
      {"party@example..com", std::nullopt},
      {".party@example.com", std::nullopt},
      {"par ty@example.com", std::nullopt},
      {"@example.com", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [typed, expected] : cases) EXPECT_EQ(domain::singleMailAddress(typed), expected) << typed;
}

TEST(OutsideRules, InvoicePicturesAreCheckedBeforeSending) {
  // Both byte strings begin with fixed leading bytes followed by filler; the PNG one tests that
  // the content is checked, not just the declared type.
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "picture bytes";
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "picture";
  const auto address = [](const std::string& prefix, const std::string& bytes) {
    return prefix + platform::base64Encode(platform::asBytes(bytes));
  };
  using P = domain::JpegDataProblem;
  const std::vector<std::pair<std::string, P>> cases = {
      {address("data:image/jpeg;base64,", jpeg), P::None},
      {address("data:image/jpg;base64,", jpeg), P::None},
      {address("data:image/png;base64,", jpeg), P::NotJpegDataAddress},
      {address("data:image/jpeg;base64,", png), P::NotJpeg},
      {"data:image/jpeg;base64,%%%%", P::BadBase64},
      {"data:image/jpeg;base64,", P::NotJpegDataAddress},
      {"https://example.com/invoice.jpg", P::NotJpegDataAddress},
      {address("data:image/jpeg;base64,", jpeg + std::string(100, 'x')), P::TooLarge},
  };
  for (const auto& [text, problem] : cases) {
    // 64 is the byte limit on the decoded picture: the 17-byte jpeg passes, while the version with
    // 100 extra bytes is TooLarge.
    const auto decoded = domain::decodeJpegDataAddress(text, 64);
    EXPECT_EQ(decoded.problem, problem) << text.substr(0, 40);
    if (problem == P::None) {
      // An accepted address must decode to exactly the original bytes.
      EXPECT_EQ(decoded.bytes, jpeg);
    }
  }
}

TEST(OutsideRules, ServiceAddressesNeedTlsUnlessOnThisMachine) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://gateway.example.com/send", true},
      {"HTTPS://gateway.example.com", true},
      {"http://127.0.0.1:8080/send", true},
      {"http://localhost:9000", true},
      {"http://[::1]:9000/x", true},
      {"http://gateway.example.com/send", false},  // secrets in clear over the network
      {"http://127.0.0.1.evil.com/", false},
      {"http://localhost.evil.com/", false},
      {"http://user@127.0.0.1/", false},
      {"ftp://127.0.0.1/", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https://ex ample.com", false},
      {"", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(platform::isAcceptableServiceAddress(url), ok) << url;
}

TEST(OutsideRules, VehicleNumbersAreNormalised) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"MP09AB1234", "MP09AB1234"}, {"mp 09 ab 1234", "MP09AB1234"}, {"MP-09-AB-1234", "MP09AB1234"},
      {"TR01AB1234XYZ9", "TR01AB1234XYZ9"}, {"1234", ""}, {"09AB1234", ""}, {"MP09AB12/34", ""},
      {"MP09ABCD", ""}, {"", ""},
  };
  // Letters are uppercased and spaces and hyphens dropped; text that does not start with letters,
  // holds other symbols or lacks a final digit run gives an empty result.
  for (const auto& [typed, expected] : cases) EXPECT_EQ(app::normalisedVehicleNumber(typed), expected) << typed;
}

TEST(OutsideRules, ComposedMailCannotBeBrokenByItsTexts) {
  platform::MailMessage message;
  message.sender_name = "Sharma \"Traders\"\r\nBcc: x@example.com";
  message.from = "shop@example.com";
  message.to = "party@example.com";
  message.subject = "Ledger Statement - रमेश\r\nBcc: victim@example.com";
  message.text = "Line one\r\n.\r\nLine after a lone dot";
  message.attachments.push_back({"Tavrello_Ledger_R\"amesh\r\n.csv", "text/csv", "a,b\n"});
  // A fixed date and id make the output predictable; the sender name, subject, body and attachment
  // name all carry quotes or CR LF.
  const std::string composed = platform::composeMailMessage(message, "Tue, 15 Dec 2026 10:00:00 +0000", "abc123");

  // Only the headers this program writes start a line before the body.
  const std::string head = composed.substr(0, composed.find("\r\n\r\n"));
  std::vector<std::string> names;
  for (std::size_t at = 0; at < head.size();) {
    const auto end = head.find("\r\n", at);
    const std::string line = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Lines starting with a space continue the previous header, so only lines that start a new
    // header give a name.
    if (!line.empty() && line[0] != ' ') names.push_back(line.substr(0, line.find(':')));
    at = end == std::string::npos ? head.size() : end + 2;
  }
  // Exactly these headers, in this order, prove that no injected text began a header of its own.
  EXPECT_EQ(names, (std::vector<std::string>{"From", "To", "Subject", "Date", "Message-ID", "MIME-Version",
                                             "Content-Type"}));
  // Bcc appears nowhere, so the injected text was encoded, not just moved into the body.
  EXPECT_EQ(composed.find("Bcc"), std::string::npos);
  // A lone dot in the text would end an SMTP message; the body is base64.
  EXPECT_EQ(composed.find("\r\n.\r\n"), std::string::npos);
  // The quote and the line break in the attachment name each became one underscore.
  EXPECT_NE(composed.find("filename=\"Tavrello_Ledger_R_amesh_.csv\""), std::string::npos);
  EXPECT_NE(composed.find("To: <party@example.com>\r\n"), std::string::npos);
  // The closing boundary is built from the id passed in.
  EXPECT_TRUE(composed.ends_with("--=_tavrello_abc123--\r\n"));
}

TEST(OutsideRules, StatementFileQuotesEveryTextCell) {
  app::StatementShare statement;
  statement.party_name = "Ramesh";
  statement.closing_paise = domain::Paise{12345678};
  statement.balance_type = "Cr";
  statement.from_date = "2025-04-01";
  statement.to_date = "2026-03-31";
  statement.entries = nlohmann::json::array({
      {{"vch_date", "2025-04-01T00:00:00"}, {"particulars", "Opening Balance"}, {"vch_no", "-"}, {"dr", 0}, {"cr", 0}},
      {{"vch_date", "2025-04-05"},
       {"particulars", "Sales"},
       {"narration", "said \"urgent\""},
       {"vch_type", "Sales"},
       {"vch_no", "INV/1"},
       {"dr", 1180.5},
       {"cr", 0},
       {"balance", "1,180.50 Dr"}},
      {{"particulars", "=HYPERLINK(\"http://x\")"}, {"vch_type", "Journal"}, {"cr", "50.00"}},
  });
  // Text cells are quoted with inner quotes doubled, while the column header row is not. Dates
  // become day-month-year with any time dropped, and a missing date is "-". A narration follows
  // the particulars in brackets, and a cell starting with '=' gets a leading apostrophe. Numeric
  // amounts show two decimals, text amounts stay as given and missing ones are empty. The closing
  // balance uses Indian grouping.
  const std::string csv = app::statementCsv(statement, "Sharma Traders");
  const std::string expected =
      "\"Sharma Traders\"\n"
      "\"LEDGER STATEMENT - Ramesh (01-04-2025 to 31-03-2026)\"\n\n"
      "Date,Particulars,Vch Type,Vch No.,Debit (Rs),Credit (Rs),Balance\n"
      "\"01-04-2025\",\"Opening Balance\",\"\",\"-\",\"0.00\",\"0.00\",\"\"\n"
      "\"05-04-2025\",\"Sales (said \"\"urgent\"\")\",\"Sales\",\"INV/1\",\"1180.50\",\"0.00\",\"1,180.50 Dr\"\n"
      "\"-\",\"'=HYPERLINK(\"\"http://x\"\")\",\"Journal\",\"\",\"\",\"50.00\",\"\"\n"
      "\n,,\"CLOSING BALANCE\",,,,\"1,23,456.78 Cr\"\n";
  EXPECT_EQ(csv, expected);
}

// The AI text is used only when it is an object with a non-empty party name whose items each have
// a name and a non-negative numeric quantity and rate; a surrounding code fence is stripped first.
TEST(OutsideRules, AiAnswersAreUsedOnlyWhenWellFormed) {
  const auto good = app::draftFromAiText(R"({"party_name":"Ramesh","items":[{"name":"Sugar","qty":10,"rate":45}]})");
  ASSERT_TRUE(good.is_object());
  EXPECT_EQ(good["party_name"], "Ramesh");
  EXPECT_EQ(good["items"][0]["qty"], 10);
  const auto fenced = app::draftFromAiText("```json\n{\"party_name\":\"Ravi\",\"items\":[]}\n```");
  EXPECT_EQ(fenced.value("party_name", ""), "Ravi");
  for (const auto& bad : std::vector<std::string>{
           std::string("not json"),
           std::string(R"({"items":[]})"),                                             // no party
           std::string(R"({"party_name":"A","items":[{"qty":1}]})"),                   // no name
           std::string(R"({"party_name":"A","items":[{"name":"x","qty":"ten"}]})"),    // qty not a number
           std::string(R"({"party_name":"A","items":[{"name":"x","rate":-5}]})"),      // negative rate
           std::string(R"({"party_name":"","items":[]})"),                             // says nothing
           std::string(R"([1,2])"),
       }) {
    // Any rejected answer gives a null JSON value rather than a partial draft.
    EXPECT_TRUE(app::draftFromAiText(bad).is_null()) << bad;
  }
}

}  // namespace
