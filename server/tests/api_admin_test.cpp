// The company's administration through the real server: the lock date,
// backups into a folder (by hand, on the schedule, rotated, and a crash in
// the middle of one), the public catalogue, the LAN address, the support
// console's repairs, and that every one of these calls is the Admin's.

#include <signal.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "api_masters_support.hpp"
#include "books_auditor.hpp"
#include "store/sqlite.hpp"

namespace api_test {
namespace {

using nlohmann::json;
using tavrello::store::Database;
using tavrello::store::OpenMode;

// Builds one goods line of a sales voucher body. The total is qty times rate before tax, so
// goodsLine("Steel Bottle", 1, 100, 18) gives a total of 100, and the sale's total_amount of 118
// adds the 18 percent on top. The discount is always zero.
json goodsLine(const std::string& name, double qty, double rate, double gst) {
  return {{"item_name", name}, {"description", ""}, {"qty", qty},           {"unit", "Nos"},
          {"rate", rate},      {"tax_percent", gst}, {"total", qty * rate}, {"discount_percent", 0}};
}

// Lists the names of the entries directly inside a folder. The error_code overloads are used and
// the loop stops at the first error, so a missing or unreadable folder gives an empty set instead
// of throwing.
std::set<std::string> filesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names.insert(it->path().filename().string());
  }
  return names;
}

// Keeps only names that start with "Tavrello_" and end in ".tav", so leftover ".part" files and
// anything else in the folder are not counted as backups. rfind at position 0 checks only the
// prefix.
std::set<std::string> backupsIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& name : filesIn(folder)) {
    if (name.rfind("Tavrello_", 0) == 0 && name.ends_with(".tav")) names.insert(name);
  }
  return names;
}

// Adds a debtor, a bank ledger and two items on top of the masters fixture, so each test can post
// sales and receipts against known masters. buyer_ and bank_ hold the ids that createLedger
// returns.
class Admin : public MastersApiTest {
 protected:
  void SetUp() override {
    MastersApiTest::SetUp();
    buyer_ = createLedger({{"ledger_name", "Local Buyer"}, {"group_name", "Sundry Debtors"},
                           {"state", "Madhya Pradesh"}, {"mobile_no", "9800011111"}});
    bank_ = createLedger({{"ledger_name", "City Bank"}, {"group_name", "Bank Accounts"}});
    // The bottle starts with 5 in stock and a sale rate of 120. The jar has no opening quantity,
    // and the catalogue test relies on this to show it out of stock.
    createItem({{"item_name", "Steel Bottle"}, {"gst_rate", 18}, {"opening_value", 120}, {"purchase_price", 80},
                {"opening_qty", 5}, {"opening_rate", 80}});
    createItem({{"item_name", "Glass Jar"}, {"gst_rate", 5}, {"opening_value", 60}, {"purchase_price", 41}});
  }

  // Gives the path of a company's database file in the data folder; for example, id 2 gives
  // data_dir_/Company_2.db.
  std::filesystem::path companyFile(int id = 1) const { return data_dir_ / ("Company_" + std::to_string(id) + ".db"); }

  // Posts a sale of one bottle at 100 plus 18 percent on the given date. The overrides replace
  // top-level keys of the body, which is how the tests turn a new sale into an edit by setting
  // vch_no and edit_vch_no.
  json sale(const std::string& date, const json& overrides = json::object()) {
    json body = {{"company_id", 1},       {"hub_id", 1},        {"vch_type", "Sales"},  {"vch_no", ""},
                 {"party_name", "Local Buyer"}, {"ledger_id", nullptr}, {"total_amount", 118},
                 {"voucher_date", date},  {"items", json::array({goodsLine("Steel Bottle", 1, 100, 18)})},
                 {"narration", ""},       {"edit_vch_no", nullptr}};
    body.update(overrides);
    return call("POST", "/api/vouchers/sales", body);
  }

  // Posts a receipt of 50 that debits the bank and credits the buyer. The ledger ids are sent as
  // strings.
  json receipt(const std::string& date) {
    return call("POST", "/api/voucher/universal",
                {{"company_id", 1}, {"hub_id", 1}, {"voucher_date", date}, {"voucher_type", "Receipt"},
                 {"vch_no", ""}, {"debit_ledger_id", std::to_string(bank_)},
                 {"credit_ledger_id", std::to_string(buyer_)}, {"amount", 50}, {"taxable_amount", 50},
                 {"narration", ""}, {"bill_references", json::array()}, {"is_optional", false},
                 {"is_post_dated", false}});
  }

  // Returns only the data part of the final-accounts report for the year from 2025-04-01. It is
  // used to compare balances before and after a repair.
  json trialBalance() {
    return call("POST", "/api/reports/final-accounts", {{"company_id", 1}, {"from_date", "2025-04-01"},
                                                        {"to_date", "2026-03-31"}})["data"];
  }

  // Opens a company file read-only, runs the query and returns the first column of the first row,
  // or -1 when the query yields no row.
  std::int64_t scalar(const std::string& sql, int company = 1) {
    auto db = Database::open(companyFile(company), OpenMode::ReadOnly);
    auto query = db.prepare(sql);
    return query.step() ? query.columnInt64(0) : -1;
  }

  // Fails the test, printing the list of problems, when the auditor finds any in company 1's file.
  void expectBooksConsistent() {
    const auto problems = books_audit::auditCompanyFile(companyFile());
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  }

  std::filesystem::path backupFolder() const { return folder_.path() / "office-backups"; }
  // Sets a two-hour schedule with the backup folder inside the test's temporary folder, and stops
  // the test if the server refuses it. The folder does not have to exist beforehand.
  void useBackupFolder() {
    const auto answer = call("POST", "/api/system/backup-interval",
                             {{"hours", 2}, {"autoBackupPath", backupFolder().string()}});
    ASSERT_EQ(answer["success"], true) << answer.dump();
  }

  std::int64_t buyer_ = 0, bank_ = 0;
};

// Once a lock date is set, each kind of change that touches the locked period is refused with a
// message naming the date. The company file's content stays unchanged, and a sale after the date
// still posts.
TEST_F(Admin, ALockedDateRefusesEveryKindOfChangeAndWritesNothing) {
  const auto early = sale("2025-05-10");
  ASSERT_EQ(early["success"], true) << early.dump();
  const auto late = sale("2025-06-10");
  ASSERT_EQ(late["success"], true) << late.dump();
  const auto early_receipt = receipt("2025-05-12");
  ASSERT_EQ(early_receipt["success"], true) << early_receipt.dump();

  // A date in day/month/year form is refused; only the year-month-day form is accepted.
  EXPECT_EQ(call("POST", "/api/settings/lock", {{"company_id", 1}, {"lock_date", "31/05/2025"}})["success"], false);
  const auto locked = call("POST", "/api/settings/lock", {{"company_id", 1}, {"lock_date", "2025-05-31"}});
  ASSERT_EQ(locked["success"], true) << locked.dump();
  EXPECT_NE(locked["message"].get<std::string>().find("2025-05-31"), std::string::npos);
  // Setting the lock writes exactly one settings entry to the edit log.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM edit_log WHERE entity = 'settings'"), 1);
  // A settings save from a screen that never saw the lock keeps it.
  ASSERT_EQ(call("POST", "/api/settings", {{"company_id", 1}, {"darkMode", true}})["success"], true);

  const std::string early_id = early["unique_id"];
  const std::string receipt_id = "VCH-" + std::to_string(early_receipt["data"]["voucher_id"].get<std::int64_t>());
  // The digest taken after the lock and the settings save is the baseline. Every refused change
  // below must leave it unchanged.
  const auto before = books_audit::contentDigest(companyFile());
  // Each entry pairs a name, shown through SCOPED_TRACE on failure, with the call to attempt. The
  // cases cover dates inside the lock and also moving a voucher from an open date into a locked
  // one.
  const struct {
    const char* name;
    std::function<json()> change;
  } changes[] = {
      {"new sale", [&] { return sale("2025-05-20"); }},
      {"new receipt", [&] { return receipt("2025-05-31"); }},
      {"alter a locked sale", [&] { return sale("2025-05-10", {{"vch_no", early["vch_no"]}, {"edit_vch_no", early_id}}); }},
      {"move an open sale into the locked days",
       [&] { return sale("2025-05-20", {{"vch_no", late["vch_no"]}, {"edit_vch_no", late["unique_id"]}}); }},
      {"cancel", [&] { return call("POST", "/api/vouchers/cancel", {{"vch_no", early_id}, {"vch_type", "Sales"}, {"company_id", 1}}); }},
      {"delete", [&] { return call("DELETE", "/api/vouchers/" + early_id + "?company_id=1"); }},
      {"delete a receipt", [&] { return call("DELETE", "/api/vouchers/" + receipt_id + "?company_id=1"); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    const auto answer = c.change();
    EXPECT_EQ(answer["success"], false) << answer.dump();
    EXPECT_NE(answer.value("message", "").find("locked up to 2025-05-31"), std::string::npos) << answer.dump();
  }
  EXPECT_EQ(books_audit::contentDigest(companyFile()), before);
  // 2025-06-01 is the day after the lock date, so posting there shows the lock reaches no further
  // than it should.
  EXPECT_EQ(sale("2025-06-01")["success"], true);
}

// A Staff user given every permission and screen is still refused each administration call, with
// status 403 and a failure envelope. The data folder stays unchanged.
TEST_F(Admin, AStaffUserIsRefusedEveryAdministrationCall) {
  const json everything = {{"canAdd", true}, {"canEdit", true}, {"canDelete", true},
                           {"screens", {"Sales", "DaybookReport", "Settings", "AdminSupport"}}};
  ASSERT_EQ(call("POST", "/api/users",
                 {{"company_id", 1}, {"username", "ravi"}, {"password", "pw-1"}, {"role", "Staff"},
                  {"permissions", everything}})["success"],
            true);
  const auto staff = bearer(loginToken(1, "ravi", "pw-1"));
  const auto before = folderFingerprint(data_dir_);
  const struct {
    const char* method;
    const char* path;
    json body;
  } calls[] = {
      {"POST", "/api/settings/lock", {{"company_id", 1}, {"lock_date", "2025-05-31"}}},
      {"GET", "/api/system/ip-address", nullptr},
      {"GET", "/api/system/backup-interval", nullptr},
      {"POST", "/api/system/backup-interval", {{"hours", 2}, {"autoBackupPath", ""}}},
      {"GET", "/api/backup/auto", nullptr},
      {"GET", "/api/admin/db-health", nullptr},
      {"POST", "/api/admin/repair-db", {{"company_id", 1}}},
      {"POST", "/api/admin/clean-ghost", nullptr},
      {"POST", "/api/cloud/sync-catalog", {{"company_id", 1}}},
      {"GET", "/api/users?company_id=1", nullptr},
      {"POST", "/api/users", {{"company_id", 1}, {"username", "ravi"}, {"password", ""}, {"role", "Admin"}}},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    auto client = server_->client();
    // Calls are made directly with the staff token instead of through call, so that the HTTP
    // status can be checked. A null body is dumped as "null" for posts that need none.
    const auto result = std::string(c.method) == "GET" ? client.Get(c.path, staff)
                                                       : client.Post(c.path, staff, c.body.dump(), "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 403);
    EXPECT_EQ(envelopeOf(result)["success"], false);
  }
  EXPECT_EQ(folderFingerprint(data_dir_), before);
}

// The backup folder setting is validated. A manual backup then lands there as a single file, and
// importing it yields a new company whose content matches company 1.
TEST_F(Admin, BackupNowWritesARestorableFileAndTheFolderIsChecked) {
  ASSERT_EQ(sale("2025-05-10")["success"], true);
  const auto interval = call("GET", "/api/system/backup-interval");
  EXPECT_EQ(interval["hours"], 12);  // the default until an Admin chooses
  EXPECT_EQ(interval["autoBackupPath"], "");

  // A relative path, a system folder and a path that climbs out through .. are each refused.
  for (const char* bad : {"relative/folder", "/proc/self", "/dev/shm/../../proc"}) {
    SCOPED_TRACE(bad);
    const auto refused = call("POST", "/api/system/backup-interval", {{"hours", 2}, {"autoBackupPath", bad}});
    EXPECT_EQ(refused["success"], false);
  }
  // A nonzero interval with an empty path is refused.
  EXPECT_EQ(call("POST", "/api/system/backup-interval", {{"hours", 5}, {"autoBackupPath", ""}})["success"], false);
  useBackupFolder();
  EXPECT_EQ(call("GET", "/api/system/backup-interval")["autoBackupPath"], backupFolder().string());

  const auto answer = call("GET", "/api/backup/auto");
  ASSERT_EQ(answer["success"], true) << answer.dump();
  const std::string name = answer["data"]["file_name"];
  EXPECT_EQ(backupsIn(backupFolder()), std::set<std::string>{name});
  EXPECT_NE(answer["message"].get<std::string>().find(name), std::string::npos);

  // Restored, it is the same books under a new id.
  auto client = server_->client();
  httplib::MultipartFormDataItems items = {
      {"backupFile", readBytes(backupFolder() / name), name, "application/octet-stream"}};
  // The import answers with the id of the new company, whose file digest must equal the
  // original's.
  const auto restored = envelopeOf(client.Post("/api/backup/import", admin_, items));
  ASSERT_EQ(restored["success"], true) << restored.dump();
  EXPECT_EQ(books_audit::contentDigest(companyFile(restored["data"]["company_id"].get<int>())),
            books_audit::contentDigest(companyFile()));
}

// The scheduler writes one backup per company only once the interval has passed, and writes
// nothing when hours is 0. Manual backups are rotated so that each company keeps its fourteen
// newest.
TEST_F(Admin, ScheduledBackupsCoverEveryCompanyWhenDueAndRotationKeepsFourteen) {
  createCompany("Verma Stores", "vikram", "secret-2");
  useBackupFolder();
  const auto now = nowSeconds();
  // Not yet due: the period counts from when the server started.
  EXPECT_EQ(call("POST", "/api/test/run-scheduled-backups", {{"now", now + 3600}})["data"]["written"], 0);
  EXPECT_EQ(call("POST", "/api/test/run-scheduled-backups", {{"now", now + 2 * 3600 + 60}})["data"]["written"], 2);
  const auto first = backupsIn(backupFolder());
  ASSERT_EQ(first.size(), 2u);
  // Backup names carry the company id between underscores, so exactly one of the two files belongs
  // to company 2.
  EXPECT_EQ(std::count_if(first.begin(), first.end(), [](const auto& n) { return n.find("_c2_") != std::string::npos; }), 1);
  // A minute after the due run the period has restarted, so nothing is due.
  EXPECT_EQ(call("POST", "/api/test/run-scheduled-backups", {{"now", now + 2 * 3600 + 120}})["data"]["written"], 0);

  // Off means off.
  ASSERT_EQ(call("POST", "/api/system/backup-interval", {{"hours", 0}, {"autoBackupPath", backupFolder().string()}})["success"], true);
  EXPECT_EQ(call("POST", "/api/test/run-scheduled-backups", {{"now", now + 100 * 3600}})["data"]["written"], 0);

  // The scheduled runs above were stamped hours ahead; rotation is shown on
  // backups made now.
  std::filesystem::remove_all(backupFolder());
  std::vector<std::string> made;
  for (int i = 0; i < 16; ++i) {
    const auto answer = call("GET", "/api/backup/auto");
    ASSERT_EQ(answer["success"], true) << answer.dump();
    made.push_back(answer["data"]["file_name"]);
  }
  std::set<std::string> of_company_1;
  for (const auto& name : backupsIn(backupFolder())) {
    if (name.find("_c1_") != std::string::npos) of_company_1.insert(name);
  }
  // Of sixteen backups, the two oldest are dropped. Comparing the folder with the last fourteen
  // names returned checks which ones were kept. Only company 1 is backed up by this call, so the
  // folder total is also fourteen.
  EXPECT_EQ(of_company_1, std::set<std::string>(made.end() - 14, made.end()));
  EXPECT_EQ(backupsIn(backupFolder()).size(), 14u);
}

// Killing the server while a backup is being written leaves the earlier backup untouched and
// produces no new finished backup. After a restart, the next backup succeeds and no part file
// remains.
TEST_F(Admin, ABackupKilledMidWriteLeavesThePreviousOneIntact) {
  useBackupFolder();
  const auto good = call("GET", "/api/backup/auto");
  ASSERT_EQ(good["success"], true);
  const std::string good_name = good["data"]["file_name"];
  const std::string good_bytes = readBytes(backupFolder() / good_name);
  ASSERT_EQ(sale("2025-05-10")["success"], true);

  // The server is restarted with the environment flag so that the backup copy stalls, which gives
  // the test time to kill it mid-write.
  startServer({.env = {{"TAVRELLO_TEST_BACKUP_STALL", "1"}}});
  std::thread backup([&] {
    auto client = server_->client();
    // The long read timeout keeps the client waiting. The kill ends the request, which lets the
    // thread be joined.
    client.set_read_timeout(std::chrono::seconds(90));
    client.Get("/api/backup/auto", admin_);
  });
  // The copy is under way once its part file exists.
  bool started = false;
  // Polls every 50 ms, up to 400 times (about 20 seconds), for a file ending in ".part".
  for (int i = 0; i < 400 && !started; ++i) {
    for (const auto& name : filesIn(backupFolder())) started = started || name.ends_with(".part");
    if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(started);
  server_->stop(SIGKILL);
  backup.join();

  EXPECT_EQ(backupsIn(backupFolder()), std::set<std::string>{good_name});
  EXPECT_EQ(readBytes(backupFolder() / good_name), good_bytes);

  startServer();
  const auto next = call("GET", "/api/backup/auto");
  ASSERT_EQ(next["success"], true) << next.dump();
  // Two backups are expected: the good one from before and the new one.
  EXPECT_EQ(backupsIn(backupFolder()).size(), 2u);
  for (const auto& name : filesIn(backupFolder())) EXPECT_FALSE(name.ends_with(".part")) << name;
}

// Without a token, the catalogue gives the company's WhatsApp number and each item's sale rate and
// stock flag. It leaves out cost, opening figures, quantities and party details. The cloud sync
// reports that no service is set up.
TEST_F(Admin, ThePublicCatalogueShowsRatesAndStockButNoCostsOrParties) {
  ASSERT_EQ(call("POST", "/api/company", {{"company_id", 1}, {"company_name", "Sharma Traders"},
                                          {"books_begin_from", "2025-04-01"}, {"state", "Madhya Pradesh"},
                                          {"whatsapp_no", "919812345678"}})["success"],
            true);
  ASSERT_EQ(sale("2025-05-10")["success"], true);
  const auto result = server_->client().Get("/api/public/catalog/1");  // no token
  ASSERT_TRUE(result);
  const auto answer = envelopeOf(result);
  ASSERT_EQ(answer["success"], true) << result->body;
  EXPECT_EQ(answer["whatsappNumber"], "919812345678");
  const auto bottle = named(answer["data"], "item_name", "Steel Bottle");
  const auto jar = named(answer["data"], "item_name", "Glass Jar");
  EXPECT_EQ(bottle["rate"], 120);
  // 5 opening less 1 sold leaves 4, so the bottle is in stock; the jar has none.
  EXPECT_EQ(bottle["in_stock"], true);  // 5 opening, 1 sold
  EXPECT_EQ(jar["in_stock"], false);
  // Each string is searched for in the raw body, so a field name, or a party's name or mobile
  // number, appearing anywhere fails the test.
  for (const char* secret : {"purchase_price", "opening_rate", "opening_qty", "Local Buyer", "9800011111", "qty"}) {
    EXPECT_EQ(result->body.find(secret), std::string::npos) << secret;
  }
  // Every key of every item must be in the allowed set.
  for (const auto& item : answer["data"]) {
    for (const auto& [key, value] : item.items()) {
      EXPECT_TRUE(std::set<std::string>({"item_id", "item_name", "item_group", "item_category", "item_size", "unit",
                                         "hsn_code", "gst_rate", "rate", "in_stock"})
                      .count(key))
          << key;
    }
  }
  const auto cloud = call("POST", "/api/cloud/sync-catalog", {{"company_id", 1}});
  EXPECT_EQ(cloud["success"], false);
  EXPECT_NE(cloud["message"].get<std::string>().find("No cloud catalogue service"), std::string::npos);
}

// When the server finds an address, the reported one is the first in its list and none starts with
// 127. Otherwise the message says there is no network address.
TEST_F(Admin, TheLanAddressIsNeverLoopback) {
  const auto answer = call("GET", "/api/system/ip-address");
  if (answer["success"] == true) {
    EXPECT_EQ(answer["ipAddress"], answer["data"]["addresses"][0]);
    for (const auto& address : answer["data"]["addresses"]) {
      EXPECT_NE(address.get<std::string>().rfind("127.", 0), 0u) << address;
    }
  } else {
    EXPECT_NE(answer["message"].get<std::string>().find("no network address"), std::string::npos);
  }
}

// The health report counts vouchers and items. Repair first writes one backup into the folder,
// reports an integrity result of ok, leaves the final accounts unchanged and logs one database
// entry under the admin's name.
TEST_F(Admin, RepairBacksUpFirstAndChangesNoBalance) {
  useBackupFolder();
  ASSERT_EQ(sale("2025-05-10")["success"], true);
  ASSERT_EQ(receipt("2025-05-12")["success"], true);
  const auto balances = trialBalance();
  const auto health = call("GET", "/api/admin/db-health");
  ASSERT_EQ(health["success"], true);
  EXPECT_EQ(health["data"]["vouchers"], 2);
  EXPECT_EQ(health["data"]["items"], 2);
  EXPECT_EQ(health["data"]["orphan_rows"], 0);
  EXPECT_FALSE(health["data"]["dbSize"].get<std::string>().empty());

  const auto repaired = call("POST", "/api/admin/repair-db", {{"company_id", 1}});
  ASSERT_EQ(repaired["success"], true) << repaired.dump();
  EXPECT_EQ(repaired["data"]["integrity"], "ok");
  EXPECT_EQ(backupsIn(backupFolder()), std::set<std::string>{repaired["data"]["backup"].get<std::string>()});
  EXPECT_EQ(trialBalance(), balances);
  expectBooksConsistent();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM edit_log WHERE entity = 'database' AND username = 'asha'"), 1);
}

// Orphan postings and bill references of a missing voucher are found and removed, and every
// voucher is kept. A zero-amount journal is only reported, and one delete entry goes into the edit
// log.
TEST_F(Admin, TheGhostCleanerRemovesOrphanRowsAndKeepsEveryVoucher) {
  ASSERT_EQ(sale("2025-05-10")["success"], true);
  // A journal with both lines at zero is posted so the cleaner has a zero-amount voucher to
  // report.
  ASSERT_EQ(postVoucher("Journal", "J-0", "2025-05-11", {{buyer_, 0}, {bank_, 0}})["success"], true);
  {
    // Rows of a voucher that is gone, as another tool might leave them.
    auto db = Database::open(companyFile(), OpenMode::ReadWrite);
    // Foreign keys are turned off on this connection so that the rows can point to voucher 9999,
    // which does not exist.
    db.exec("PRAGMA foreign_keys = OFF");
    db.exec("INSERT INTO postings (voucher_id, ledger_id, date, amount_paise) VALUES (9999, " +
            std::to_string(buyer_) + ", '2025-05-10', 777)");
    // The buyer's day total is raised by the same 777 that the orphan posting carries.
    db.exec("UPDATE ledger_day_totals SET amount_paise = amount_paise + 777 WHERE ledger_id = " +
            std::to_string(buyer_) + " AND date = '2025-05-10'");
    db.exec("INSERT INTO bill_refs (voucher_id, ledger_id, ref_type, ref_no, date, amount_paise) VALUES (9999, " +
            std::to_string(buyer_) + ", 'New Ref', 'GHOST', '2025-05-10', 777)");
  }
  // The inserted rows must make the audit fail at this point, so that the clean audit later shows
  // the cleaner's work.
  ASSERT_FALSE(books_audit::auditCompanyFile(companyFile()).empty());
  const auto vouchers = scalar("SELECT COUNT(*) FROM vouchers");
  // There are two orphan rows: the posting and the bill reference.
  EXPECT_EQ(call("GET", "/api/admin/db-health")["data"]["orphan_rows"], 2);

  const auto cleaned = call("POST", "/api/admin/clean-ghost");
  ASSERT_EQ(cleaned["success"], true) << cleaned.dump();
  EXPECT_EQ(cleaned["data"]["removed"]["postings"], 1);
  EXPECT_EQ(cleaned["data"]["removed"]["bill_refs"], 1);
  ASSERT_EQ(cleaned["data"]["zero_amount_vouchers"].size(), 1u);
  EXPECT_EQ(cleaned["data"]["zero_amount_vouchers"][0]["vch_no"], "J-0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM vouchers"), vouchers);
  expectBooksConsistent();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM edit_log WHERE entity = 'database' AND action = 'delete'"), 1);
}

}  // namespace
}  // namespace api_test
