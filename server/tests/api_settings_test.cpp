// The settings record: unknown fields kept, secrets sealed at rest and
// masked in answers, through the real server.

#include <fstream>

#include "api_support.hpp"
#include "platform/crypto.hpp"
#include "store/sqlite.hpp"

using namespace api_test;
using nlohmann::json;

class Settings : public ApiTest {
 protected:
  // Each test starts with one company and an admin token for it; every helper below sends `admin_`
  // only when a test passes it in explicitly.
  void SetUp() override {
    ApiTest::SetUp();
    createCompany("Sharma Traders");
    admin_ = bearer(loginToken(1));
  }
  // Returns only the envelope's `data`, so callers compare the settings record itself and never
  // see the success flag or message.
  json load(const httplib::Headers& headers) { return envelopeOf(get("/api/settings/1", headers))["data"]; }
  // The record is taken by value because `company_id` is written into the copy; the caller's JSON
  // is left as it was.
  httplib::Result save(json record, const httplib::Headers& headers) {
    record["company_id"] = 1;
    return postJson("/api/settings", record.dump(), headers);
  }
  // The record as stored in the company file.
  json stored() {
    // Opened read-only straight from the data folder, bypassing the server, so the test sees
    // exactly what was written to disk rather than what the API chooses to answer.
    tavrello::store::Database db =
        tavrello::store::Database::open(data_dir_ / "Company_1.db", tavrello::store::OpenMode::ReadOnly);
    auto query = db.prepare("SELECT record FROM settings_record");
    EXPECT_TRUE(query.step());
    return json::parse(query.columnText(0));
  }
  // Everything the data folder holds about company 1, WAL included.
  std::string companyBytes() {
    // Recent writes may still sit in the write-ahead log and not yet be in the main file, so a
    // plain-text search must cover both files to prove a value is absent from disk.
    return readBytes(data_dir_ / "Company_1.db") + readBytes(data_dir_ / "Company_1.db-wal");
  }
  tavrello::platform::Bytes secretsKey() {
    std::ifstream in(data_dir_ / "installation.json");
    // The key is stored base64-encoded in the installation file; it is decoded here so
    // `openSecret` can unseal stored values with the same key the server uses.
    return *tavrello::platform::base64Decode(json::parse(in)["secrets_key"].get<std::string>());
  }

  httplib::Headers admin_;
};

TEST_F(Settings, SecretsAreSealedAtRestMaskedInAnswersAndKeptOrCleared) {
  // Eight bullet characters, the mask the server answers in place of any stored secret.
  const std::string mask = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";
  json record = load(admin_);
  record.update({{"darkMode", true},
                 {"smtp_user", "accounts@sharma.example"},
                 {"smtp_pass", "abcd efgh ijkl mnop"},
                 {"nicPassword", "Nic#Portal-2024"},
                 {"aiApiKey", "AIzaSyFAKE-0123456789"},
                 {"gstinApiKey", "gstin-key-42"},
                 {"whatsappToken", "wa-token-7"},
                 {"futureFeature", {{"level", 3}}}});
  ASSERT_EQ(save(record, admin_)->status, 200);

  const json answered = load(admin_);
  for (const char* secret : {"smtp_pass", "nicPassword", "aiApiKey", "gstinApiKey", "whatsappToken"}) {
    EXPECT_EQ(answered[secret], mask) << secret;
  }
  EXPECT_EQ(answered["smtp_user"], "accounts@sharma.example");
  // An unknown field comes back unchanged, object and all, so settings the server does not know
  // about survive a save.
  EXPECT_EQ(answered["futureFeature"], json({{"level", 3}}));
  EXPECT_EQ(answered["darkMode"], true);
  const std::string bytes = companyBytes();
  for (const char* clear : {"abcd efgh ijkl mnop", "Nic#Portal-2024", "AIzaSyFAKE-0123456789", "gstin-key-42",
                            "wa-token-7"}) {
    // None of the clear texts may appear anywhere in the database or its log, which shows every
    // secret field is sealed before it is stored.
    EXPECT_EQ(bytes.find(clear), std::string::npos) << clear;
  }
  // Sealed with the installation's key, so they can still be used.
  const json sealed = stored();
  EXPECT_EQ(tavrello::platform::openSecret(secretsKey(), sealed["nicPassword"].get<std::string>()),
            "Nic#Portal-2024");

  // The screen sends back what it got: masks keep the values. Empty text
  // clears one; a new text replaces one.
  json edited = answered;
  edited["aiApiKey"] = "";
  edited["gstinApiKey"] = "gstin-key-43";
  edited.erase("whatsappToken");  // left out: kept
  ASSERT_EQ(save(edited, admin_)->status, 200);
  const json after = stored();
  for (const char* kept : {"smtp_pass", "nicPassword", "whatsappToken"}) EXPECT_EQ(after[kept], sealed[kept]) << kept;
  // A secret sent as empty text is stored as empty text, not sealed, and `load` then answers ""
  // rather than the mask.
  EXPECT_EQ(after["aiApiKey"], "");
  EXPECT_EQ(tavrello::platform::openSecret(secretsKey(), after["gstinApiKey"].get<std::string>()), "gstin-key-43");
  EXPECT_EQ(load(admin_)["aiApiKey"], "");
  // `company_id` only routes the request; it is stripped before the record is stored.
  EXPECT_FALSE(after.contains("company_id"));
}

TEST_F(Settings, WithoutAGrantingTokenOnlyDarkModeIsAnswered) {
  json record = load(admin_);
  record["darkMode"] = true;
  record["smtp_user"] = "accounts@sharma.example";
  save(record, admin_);

  const json dark_only = {{"darkMode", true}};
  // No token, an unparseable token and a valid token for another company all get the same reduced
  // answer.
  EXPECT_EQ(load({}), dark_only);
  EXPECT_EQ(load(bearer("not.a.token")), dark_only);
  EXPECT_EQ(load(bearer(token("stranger", 5, "Admin"))), dark_only);  // a token of another company
  EXPECT_EQ(load(admin_)["smtp_user"], "accounts@sharma.example");
  // This call goes out without headers, so an unknown company is refused before any token is
  // checked.
  EXPECT_EQ(envelopeOf(get("/api/settings/4"))["message"], "This company was not found.");
}

TEST_F(Settings, OnlyTheAdminSaves) {
  postJson("/api/users", R"({"username":"ravi","password":"pw","role":"Staff"})", admin_);
  const json change = {{"darkMode", true}};
  // No token gives 401; a valid token for a Staff user of the same company gives 403.
  EXPECT_EQ(save(change, {})->status, 401);
  EXPECT_EQ(save(change, bearer(loginToken(1, "ravi", "pw")))->status, 403);
  // The body lacks its closing brace, so it is not valid JSON and the request is refused with 400.
  EXPECT_EQ(postJson("/api/settings", R"({"company_id":1,"darkMode":"yes")", admin_)->status, 400);
  // Still false: none of the refused requests above wrote anything.
  EXPECT_EQ(load({}), json({{"darkMode", false}}));
  EXPECT_EQ(save(change, admin_)->status, 200);
  EXPECT_EQ(load({}), json({{"darkMode", true}}));
}
