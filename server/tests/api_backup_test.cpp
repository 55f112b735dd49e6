// ".tav" backups: export, restore under a new id, and hostile files that
// must be refused without changing anything, through the real server.

#include <regex>

#include "api_support.hpp"
#include "platform/crypto.hpp"
#include "platform/zip_archive.hpp"
#include "store/sqlite.hpp"

using namespace api_test;
using nlohmann::json;
using tavrello::platform::ZipInput;

namespace {

// Every row of every table, as sorted text lines, to compare two books.
std::vector<std::string> allRows(const std::filesystem::path& file) {
  using namespace tavrello::store;
  Database db = Database::open(file, OpenMode::ReadOnly);
  std::vector<std::string> tables;
  auto list = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
  while (list.step()) tables.push_back(list.columnText(0));
  std::vector<std::string> rows;
  for (const auto& table : tables) {
    auto query = db.prepare("SELECT * FROM \"" + table + "\"");
    while (query.step()) {
      std::string row = table;
      for (int column = 0; column < query.columnCount(); ++column) row += "|" + query.columnText(column);
      rows.push_back(row);
    }
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::string sha256Hex(const std::string& bytes) {
  tavrello::platform::Sha256 hash;
  hash.update(bytes);
  return hash.hexDigest();
}

}  // namespace

class Backups : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    createCompany("Sharma Traders");
    admin_ = bearer(loginToken(1));
    postJson("/api/users", R"({"username":"ravi","password":"pw-1","role":"Staff","permissions":{"screens":["Sales"]}})",
             admin_);
    postJson("/api/settings", R"({"company_id":1,"darkMode":true,"smtp_pass":"mail-secret"})", admin_);
  }

  httplib::Result exportCompany(std::int64_t id) {
    return get("/api/backup/export?company_id=" + std::to_string(id), admin_);
  }
  httplib::Result upload(const std::string& bytes, const std::string& field = "backupFile") {
    return server_->client().Post("/api/backup/import",
                                  httplib::MultipartFormDataItems{{field, bytes, "books.tav", "application/octet-stream"}});
  }
  // A zip of the given entries, as bytes.
  std::string zipOf(const std::vector<ZipInput>& entries) {
    const auto path = folder_.path() / ("made-" + std::to_string(++made_) + ".tav");
    tavrello::platform::writeZip(path, entries);
    return readBytes(path);
  }
  // The manifest and database of a real export of company 1.
  std::pair<json, std::string> realBackupParts() {
    const auto path = folder_.path() / "real.tav";
    std::ofstream(path, std::ios::binary) << exportCompany(1)->body;
    const auto zip = tavrello::platform::ZipReader::open(path);
    std::map<std::string, std::string> parts;
    for (std::size_t i = 0; i < zip->entries().size(); ++i) {
      zip->read(i, 1 << 30, [&](std::string_view piece) {
        parts[zip->entries()[i].name].append(piece);
        return true;
      });
    }
    return {json::parse(parts["manifest.json"]), parts["company.db"]};
  }
  static json manifestFor(json manifest, const std::string& database) {
    manifest["database_sha256"] = sha256Hex(database);
    manifest["database_size"] = database.size();
    return manifest;
  }

  httplib::Headers admin_;
  int made_ = 0;
};

TEST_F(Backups, ExportThenImportRestoresIdenticalBooksUnderANewId) {
  const auto exported = exportCompany(1);
  ASSERT_EQ(exported->status, 200);
  EXPECT_EQ(exported->get_header_value("Content-Type"), "application/octet-stream");
  EXPECT_TRUE(std::regex_match(exported->get_header_value("Content-Disposition"),
                               std::regex(R"(attachment; filename="Tavrello_Sharma_Traders_\d{4}-\d{2}-\d{2}\.tav")")))
      << exported->get_header_value("Content-Disposition");
  const auto [manifest, database] = realBackupParts();
  EXPECT_EQ(manifest["format"], "tavrello-backup");
  EXPECT_EQ(manifest["format_version"], 1);
  EXPECT_EQ(manifest["company_id"], 1);
  EXPECT_EQ(manifest["company_name"], "Sharma Traders");
  EXPECT_EQ(manifest["database_sha256"], sha256Hex(database));
  EXPECT_GE(manifest["schema_version"].get<int>(), 2);
  for (const char* key : {"app_version", "created"}) EXPECT_TRUE(manifest[key].is_string()) << key;
  EXPECT_EQ(readBytes(data_dir_ / "Company_1.db").substr(0, 16), database.substr(0, 16));  // an SQLite file

  for (const std::int64_t expected_id : {2, 3}) {
    const auto restored = upload(exported->body);
    const json body = envelopeOf(restored);
    ASSERT_EQ(restored->status, 200) << restored->body;
    EXPECT_EQ(body["data"]["company_id"], expected_id);
    EXPECT_EQ(body["message"], "✅ Backup restored as a new company: Sharma Traders (Company_" +
                                   std::to_string(expected_id) + ".db).");
  }
  EXPECT_EQ(allRows(data_dir_ / "Company_2.db"), allRows(data_dir_ / "Company_1.db"));
  EXPECT_GT(allRows(data_dir_ / "Company_2.db").size(), 60u);
  EXPECT_EQ(login(2, "ravi", "pw-1")->status, 200);
  EXPECT_EQ(envelopeOf(get("/api/settings/2", bearer(loginToken(2))))["data"]["smtp_pass"],
            "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
  EXPECT_EQ(envelopeOf(get("/api/companies"))["data"].size(), 3u);
  for (const auto& entry : std::filesystem::directory_iterator(data_dir_)) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << "work folder left behind: " << entry.path();
  }
}

TEST_F(Backups, HostileOrDamagedBackupsAreRefusedAndChangeNothing) {
  const auto [manifest, database] = realBackupParts();
  const std::string manifest_text = manifestFor(manifest, database).dump();
  const auto good = [&](const std::string& db_name, const std::string& db_bytes) {
    return std::vector<ZipInput>{{"manifest.json", std::nullopt, manifestFor(manifest, db_bytes).dump()},
                                 {db_name, std::nullopt, db_bytes}};
  };
  std::string damaged = database;
  for (std::size_t at = 4096; at < damaged.size(); at += 7) damaged[at] = static_cast<char>(at * 31);
  std::string foreign_db;
  {
    const auto path = folder_.path() / "foreign.db";
    tavrello::store::Database db = tavrello::store::Database::open(path, tavrello::store::OpenMode::ReadWriteCreate);
    db.exec("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('not books')");
  }
  foreign_db = readBytes(folder_.path() / "foreign.db");
  std::string newer;
  {
    const auto path = folder_.path() / "newer.db";
    std::ofstream(path, std::ios::binary) << database;
    tavrello::store::Database db = tavrello::store::Database::open(path, tavrello::store::OpenMode::ReadWrite);
    db.exec("INSERT INTO schema_migrations VALUES (999, '2030-01-01T00:00:00Z')");
  }
  newer = readBytes(folder_.path() / "newer.db");
  const auto noise = tavrello::platform::randomBytes(5000);
  const std::string random_bytes(noise.begin(), noise.end());
  json bad_sum = manifestFor(manifest, database);
  bad_sum["database_sha256"] = sha256Hex("something else");

  const std::string unsafe = "❌ The backup holds an unsafe file name and was refused.";
  const std::string not_backup = "❌ This file is not a Tavrello backup.";
  const std::string unexpected = "❌ This file is not a Tavrello backup: it holds unexpected contents.";
  const std::pair<const char*, std::pair<std::string, std::string>> cases[] = {
      {"zip slip", {zipOf(good("../company.db", database)), unsafe}},
      {"zip slip inside", {zipOf(good("x/../../company.db", database)), unsafe}},
      {"absolute name", {zipOf(good("/tmp/company.db", database)), unsafe}},
      {"backslash name", {zipOf(good("..\\company.db", database)), unsafe}},
      {"extra entry",
       {zipOf({{"manifest.json", std::nullopt, manifest_text}, {"company.db", std::nullopt, database},
               {"run.sh", std::nullopt, "#!/bin/sh"}}),
        unexpected}},
      {"no manifest", {zipOf({{"company.db", std::nullopt, database}}), not_backup}},
      {"manifest not JSON",
       {zipOf({{"manifest.json", std::nullopt, "{oops"}, {"company.db", std::nullopt, database}}), not_backup}},
      {"zip bomb", {zipOf(good("company.db", std::string(48u << 20, '\0'))),
                    "❌ The backup's contents are too large or suspiciously compressed, so it was refused."}},
      {"bad checksum",
       {zipOf({{"manifest.json", std::nullopt, bad_sum.dump()}, {"company.db", std::nullopt, database}}),
        "❌ The backup is damaged: its checksum does not match."}},
      {"corrupted database", {zipOf(good("company.db", damaged)), "❌ The backup's database is damaged."}},
      {"not a database at all", {zipOf(good("company.db", std::string(8192, 'x'))), "❌ The backup's database is damaged."}},
      {"someone else's SQLite", {zipOf(good("company.db", foreign_db)), "❌ This file is not a Tavrello company backup."}},
      {"from a newer program",
       {zipOf(good("company.db", newer)),
        "❌ This backup was made by a newer version of Tavrello. Please update Tavrello first."}},
      {"random bytes named .tav", {random_bytes, not_backup}},
      {"empty file", {"", not_backup}},
  };
  const auto before = folderFingerprint(data_dir_);
  for (const auto& [name, file_and_message] : cases) {
    SCOPED_TRACE(name);
    const auto result = upload(file_and_message.first);
    const json body = envelopeOf(result);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400);
    EXPECT_EQ(body["success"], false);
    EXPECT_EQ(body["message"], file_and_message.second);
    EXPECT_EQ(folderFingerprint(data_dir_), before);
  }
  EXPECT_EQ(envelopeOf(get("/api/companies"))["data"].size(), 1u);
  EXPECT_EQ(get("/")->status, 200);
}

TEST_F(Backups, UploadsMustBeMultipartWithTheFileField) {
  const auto before = folderFingerprint(data_dir_);
  const auto wrong_field = upload("whatever", "file");
  EXPECT_EQ(wrong_field->status, 400);
  EXPECT_EQ(envelopeOf(wrong_field)["message"], "Please choose a file to upload (form field 'backupFile').");
  const auto json_body = postJson("/api/backup/import", R"({"backupFile":"x"})");
  EXPECT_EQ(json_body->status, 415);
  EXPECT_EQ(envelopeOf(json_body)["message"], "This call takes a file sent as multipart form data.");
  // A multipart body sent to a JSON call is refused the same way, not failed.
  const auto multipart_to_json = server_->client().Post(
      "/api/settings", admin_, httplib::MultipartFormDataItems{{"company_id", "1", "", ""}});
  EXPECT_EQ(multipart_to_json->status, 415);
  EXPECT_EQ(folderFingerprint(data_dir_), before);

  EXPECT_EQ(get("/api/backup/export?company_id=1")->status, 401);
  EXPECT_EQ(get("/api/backup/export?company_id=1", bearer(loginToken(1, "ravi", "pw-1")))->status, 403);
  EXPECT_EQ(get("/api/backup/export?company_id=5", admin_)->status, 403);
}
