// Creating, reading, altering and deleting companies through the real server.

#include <regex>

#include "api_support.hpp"
#include "store/company_files.hpp"
#include "store/sqlite.hpp"

using namespace api_test;
using nlohmann::json;
using tavrello::store::Database;
using tavrello::store::OpenMode;

// Fixture that adds read-only queries on a company's database file and a listing of the company
// files in the data folder.
class Companies : public ApiTest {
 protected:
  // Rows of a query on a company file, each row's columns joined by '|'.
  std::vector<std::string> rows(std::int64_t company_id, const std::string& sql) {
    // Opens the file that companyFilePath gives for this company id, read-only.
    Database db = Database::open(tavrello::store::companyFilePath(data_dir_, company_id), OpenMode::ReadOnly);
    auto query = db.prepare(sql);
    std::vector<std::string> found;
    while (query.step()) {
      std::string row;
      for (int column = 0; column < query.columnCount(); ++column) {
        // Columns are joined with '|', and a SQL NULL is written as the text NULL so it cannot be
        // mistaken for empty text.
        row += (column ? "|" : "") + (query.columnIsNull(column) ? std::string("NULL") : query.columnText(column));
      }
      found.push_back(row);
    }
    return found;
  }
  std::vector<std::string> companyFiles() {
    std::vector<std::string> names;
    // Keeps file names only, such as Company_1.db, not full paths.
    for (const auto& file : tavrello::store::findCompanyFiles(data_dir_)) names.push_back(file.path.filename());
    return names;
  }
};

TEST_F(Companies, CreationBuildsTheWholeCompanyAndShowsThePinOnce) {
  // The GSTIN is sent in lower case, and godown_note is a field outside the usual profile. The
  // profile check below expects the GSTIN upper-cased and godown_note returned unchanged.
  const auto result = postJson("/api/company", json({{"company_name", "Sharma Traders"},
                                                     {"books_begin_from", "2024-04-01"},
                                                     {"company_type", "Manufacturing"},
                                                     {"gstin", "23abcde1234f1z8"},
                                                     {"state", "Madhya Pradesh"},
                                                     {"godown_note", "kept as is"},
                                                     {"admin_username", "Asha"},
                                                     {"admin_password", "secret-1"}})
                                                   .dump());
  const json body = envelopeOf(result);
  ASSERT_EQ(result->status, 200) << result->body;
  EXPECT_EQ(body["data"]["company_id"], 1);
  std::smatch pin;
  const std::string message = body["message"];
  // The PIN is the six digits found in the success message. The password reset at the end of this
  // test needs it.
  ASSERT_TRUE(std::regex_search(message, pin, std::regex("recovery PIN is ([0-9]{6})"))) << message;
  EXPECT_NE(message.find("shown only once"), std::string::npos);
  // Only the hash is kept: the PIN's digits appear nowhere in the file.
  EXPECT_EQ(readBytes(data_dir_ / "Company_1.db").find(pin[1].str()), std::string::npos);

  // The default books, all built-in.
  EXPECT_EQ(rows(1, "SELECT COUNT(*), SUM(is_builtin) FROM account_groups"), std::vector<std::string>{"28|28"});
  // Parent, nature and gross-profit flag of eight sample groups. A group without a parent shows
  // '-', and of these only Sales Accounts affects gross profit.
  const std::vector<std::string> groups = rows(
      1, "SELECT g.name, COALESCE(p.name, '-'), g.nature, g.affects_gross_profit FROM account_groups g "
         "LEFT JOIN account_groups p ON p.group_id = g.parent_id WHERE g.name IN "
         "('Capital Account', 'Reserves & Surplus', 'Sundry Debtors', 'Duties & Taxes', 'Bank OD A/c', "
         "'Sales Accounts', 'Indirect Expenses', 'Misc. Expenses (ASSET)') ORDER BY g.name");
  EXPECT_EQ(groups, (std::vector<std::string>{
                        "Bank OD A/c|Loans (Liability)|Liabilities|0", "Capital Account|-|Liabilities|0",
                        "Duties & Taxes|Current Liabilities|Liabilities|0", "Indirect Expenses|-|Expenses|0",
                        "Misc. Expenses (ASSET)|-|Assets|0", "Reserves & Surplus|Capital Account|Liabilities|0",
                        "Sales Accounts|-|Income|1", "Sundry Debtors|Current Assets|Assets|0"}));
  // Built-in ledgers in id order. Profit & Loss A/c has no group, so it shows as (primary).
  EXPECT_EQ(rows(1, "SELECT l.name, COALESCE(g.name, '(primary)') FROM ledgers l "
                    "LEFT JOIN account_groups g ON g.group_id = l.group_id WHERE l.is_builtin = 1 ORDER BY l.ledger_id"),
            (std::vector<std::string>{"Cash|Cash-in-Hand", "Sales Account|Sales Accounts",
                                      "Purchase Account|Purchase Accounts", "Output CGST|Duties & Taxes",
                                      "Output SGST|Duties & Taxes", "Output IGST|Duties & Taxes",
                                      "Input CGST|Duties & Taxes", "Input SGST|Duties & Taxes",
                                      "Input IGST|Duties & Taxes", "Round Off|Indirect Expenses",
                                      "Profit & Loss A/c|(primary)"}));
  // 19 voucher types are created, all built-in and each its own parent type.
  EXPECT_EQ(rows(1, "SELECT COUNT(*), SUM(is_builtin), SUM(name = parent_type) FROM voucher_types"),
            std::vector<std::string>{"19|19|19"});
  EXPECT_EQ(rows(1, "SELECT name FROM voucher_types WHERE name IN ('Sales', 'Manufacturing Journal', 'Rejection In') "
                    "ORDER BY name"),
            (std::vector<std::string>{"Manufacturing Journal", "Rejection In", "Sales"}));
  // A new company gets exactly one hub, and it is the default.
  EXPECT_EQ(rows(1, "SELECT name, hub_type, is_default FROM hubs"), std::vector<std::string>{"Main Branch|Branch / Main Store|1"});
  // The third column is 1 when the stored password hash starts with the argon2id prefix.
  EXPECT_EQ(rows(1, "SELECT username, role, password_hash LIKE '$argon2id$%' FROM users"),
            std::vector<std::string>{"Asha|Admin|1"});
  EXPECT_EQ(rows(1, "SELECT json_extract(record, '$.enableSizeAndCategory'), json_extract(record, '$.darkMode') "
                    "FROM settings_record"),
            std::vector<std::string>{"1|0"});

  // The list and the profile; the profile has no secrets in it.
  const json listed = envelopeOf(get("/api/companies"))["data"];
  // The company list is read without any token.
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["company_name"], "Sharma Traders");
  EXPECT_EQ(listed[0]["company_type"], "Manufacturing");
  EXPECT_GE(listed[0]["total_years"].get<int>(), 3);  // from 2024-25 to today
  // The profile needs a login. The username is given in lower case although it was created
  // capitalised, so the login must match it regardless of case.
  const json profile = envelopeOf(get("/api/company/1", bearer(loginToken(1, "asha"))))["data"];
  EXPECT_EQ(profile["gstin"], "23ABCDE1234F1Z8");
  EXPECT_EQ(profile["country"], "India");
  EXPECT_EQ(profile["godown_note"], "kept as is");
  // None of these keys may appear in the profile reply.
  for (const char* hidden : {"recovery_pin_hash", "admin_password", "admin_username", "profile_extra"}) {
    EXPECT_FALSE(profile.contains(hidden)) << hidden;
  }

  // The PIN works once noted: the owner resets the password with it.
  const auto reset = postJson("/api/reset-password", json({{"company_id", 1}, {"username", "asha"},
                                                           {"new_password", "new-secret"}, {"security_pin", pin[1]}})
                                                         .dump());
  // The reset also uses the lower-case username, and afterwards only the new password is tried.
  EXPECT_EQ(reset->status, 200) << reset->body;
  EXPECT_EQ(login(1, "asha", "new-secret")->status, 200);
}

TEST_F(Companies, RefusedCreationLeavesNoTrace) {
  // Every case below changes one field of this otherwise valid record.
  const json good = {{"company_name", "Gupta & Sons"}, {"books_begin_from", "2025-04-01"},
                     {"admin_username", "ravi"},       {"admin_password", "pw-123"}};
  // Copies good and overwrites only the keys given in change.
  const auto with = [&](const json& change) {
    json record = good;
    record.update(change);
    return record;
  };
  json no_name = good;
  no_name.erase("company_name");
  // Each record is paired with its exact expected message. 2025-02-29 fails as a date because 2025
  // is not a leap year. A 16-character GSTIN gets the at-most-15 message, while a 14-character one
  // gets the not-valid message with the exactly-15 reason.
  const std::pair<json, const char*> cases[] = {
      {no_name, "Company Name is required."},
      {with({{"company_name", "   "}}), "Company Name is required."},
      {with({{"books_begin_from", ""}}), "Books Beginning Date is required."},
      {with({{"books_begin_from", "2025-02-29"}}), "The books beginning date must be a date written YYYY-MM-DD."},
      {with({{"company_type", "Retail"}}), "The company type must be Trading, Manufacturing or Non-Trading."},
      {with({{"gstin", "23ABCDE1234F1Z5X"}}), "The GSTIN can have at most 15 characters."},
      {with({{"gstin", "23aaacb1234f1zx"}}),
       "The company's GSTIN 23AAACB1234F1ZX is not valid: The GSTIN's last character does not match: please check "
       "it for a typing mistake."},
      {with({{"gstin", "23ABCDE1234F1Z"}}), "The company's GSTIN 23ABCDE1234F1Z is not valid: A GSTIN has exactly "
                                            "15 characters."},
      {with({{"state", json::array()}}), "The field 'state' must be text."},
      {with({{"admin_username", ""}}), "Admin Username is required."},
      {with({{"admin_password", nullptr}}), "Admin Password is required."},
  };
  // The fingerprint is taken before any request and compared after all of them, so a refused
  // creation must write nothing at all.
  const auto before = folderFingerprint(data_dir_);
  for (const auto& [record, message] : cases) {
    SCOPED_TRACE(record.dump());
    const auto result = postJson("/api/company", record.dump());
    const json body = envelopeOf(result);
    EXPECT_EQ(result->status, 400);
    EXPECT_EQ(body["message"], message);
  }
  EXPECT_EQ(folderFingerprint(data_dir_), before);
  EXPECT_TRUE(companyFiles().empty());
  EXPECT_EQ(envelopeOf(get("/api/companies"))["data"], json::array());
}

TEST_F(Companies, ConcurrentCreationsGetDistinctIds) {
  std::vector<std::thread> threads;
  std::vector<std::int64_t> ids(4);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Each thread writes only its own slot of ids, so no lock is needed. A failed request leaves 0
    // in its slot.
    threads.emplace_back([&, i] {
      const json record = {{"company_name", "Firm " + std::to_string(i)}, {"books_begin_from", "2025-04-01"},
                           {"admin_username", "asha"}, {"admin_password", "pw"}};
      const auto result = server_->client().Post("/api/company", record.dump(), "application/json");
      if (result && result->status == 200) ids[i] = json::parse(result->body)["data"]["company_id"];
    });
  }
  for (auto& thread : threads) thread.join();
  // Sorting removes the thread order; any 0 or repeated id then fails the comparison with 1 to 4.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(companyFiles().size(), 4u);
}

TEST_F(Companies, AdminAltersTheProfileAndUnknownFieldsRoundTrip) {
  createCompany("Sharma Traders");
  const auto admin = bearer(loginToken(1));
  // The admin's own profile is read back and edited. The admin name and password are sent empty.
  json profile = envelopeOf(get("/api/company/1", admin))["data"];
  profile["company_name"] = "Sharma Traders Pvt Ltd";
  profile["company_type"] = "Non-Trading";
  profile["company_phone"] = "0755-123456";
  profile["admin_username"] = "";
  profile["admin_password"] = "";

  EXPECT_EQ(postJson("/api/company", profile.dump())->status, 401);  // this machine, but no token
  // Creates a Staff user, whose token must be refused with 403.
  postJson("/api/users", R"({"username":"ravi","password":"pw","role":"Staff"})", admin);
  const auto staff = postJson("/api/company", profile.dump(), bearer(loginToken(1, "ravi", "pw")));
  EXPECT_EQ(staff->status, 403);

  // The same record sent with the admin's token is saved as an alteration of company 1.
  const auto saved = postJson("/api/company", profile.dump(), admin);
  EXPECT_EQ(saved->status, 200) << saved->body;
  const json after = envelopeOf(get("/api/company/1", admin))["data"];
  EXPECT_EQ(after["company_name"], "Sharma Traders Pvt Ltd");
  EXPECT_EQ(after["company_type"], "Non-Trading");
  EXPECT_EQ(after["company_phone"], "0755-123456");
  // The companies list shows the new type too, not only the profile.
  EXPECT_EQ(envelopeOf(get("/api/companies"))["data"][0]["company_type"], "Non-Trading");
  EXPECT_EQ(companyFiles().size(), 1u);  // an alteration never creates a company

  // A GSTIN with a wrong check character is refused on alteration too.
  json mistyped = after;
  mistyped["gstin"] = "23AAACB1234F1ZX";
  const auto refused = postJson("/api/company", mistyped.dump(), admin);
  EXPECT_EQ(refused->status, 400);
  EXPECT_NE(envelopeOf(refused)["message"].get<std::string>().find("last character does not match"),
            std::string::npos);
  // The refused save left the profile exactly as the good alteration made it.
  EXPECT_EQ(envelopeOf(get("/api/company/1", admin))["data"], after);
}

TEST_F(Companies, DeletionKeepsACopyAndNeverReusesTheId) {
  createCompany("Sharma Traders");
  createCompany("Gupta & Sons");
  postJson("/api/users", R"({"username":"ravi","password":"pw","role":"Staff"})", bearer(loginToken(2)));
  // Company 2's groups are read before the deletion; their count is checked at the end.
  const auto groups = rows(2, "SELECT * FROM account_groups ORDER BY group_id");

  // Deletion without a token gets 401 and with a Staff token 403; only the company's Admin
  // succeeds.
  EXPECT_EQ(server_->client().Delete("/api/company/2")->status, 401);
  EXPECT_EQ(server_->client().Delete("/api/company/2", bearer(loginToken(2, "ravi", "pw")))->status, 403);
  const auto result = server_->client().Delete("/api/company/2", bearer(loginToken(2)));
  const json body = envelopeOf(result);
  ASSERT_EQ(result->status, 200) << result->body;
  // The reply gives the path of the kept copy, which the message also names and which lies in the
  // deleted subfolder of the data folder.
  const std::filesystem::path copy = body["data"]["copy"].get<std::string>();
  EXPECT_NE(body["message"].get<std::string>().find(copy.string()), std::string::npos);
  EXPECT_EQ(copy.parent_path(), data_dir_ / "deleted");

  // Only company 1's file is left, and company 2's write-ahead log and shared-memory files are
  // gone as well.
  EXPECT_EQ(companyFiles(), std::vector<std::string>{"Company_1.db"});
  for (const char* companion : {"Company_2.db-wal", "Company_2.db-shm"}) {
    EXPECT_FALSE(std::filesystem::exists(data_dir_ / companion)) << companion;
  }
  Database kept = Database::open(copy, OpenMode::ReadOnly);
  auto count = kept.prepare("SELECT COUNT(*) FROM users");
  ASSERT_TRUE(count.step());
  EXPECT_EQ(count.columnInt64(0), 2);  // the copy was taken after the last change
  // Company 1's Admin is told it has no access to the deleted company.
  EXPECT_EQ(envelopeOf(get("/api/company/2", bearer(loginToken(1))))["message"],
            "You do not have access to this company.");
  // Ids are not reused: after 1 and 2, the next company gets 3 although 2 was deleted.
  EXPECT_EQ(createCompany("Next Firm").id, 3);
  EXPECT_EQ(groups.size(), 28u);
}
