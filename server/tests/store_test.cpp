/*
 * These tests cover the storage layer from the SQLite wrapper up to the per-company database
 * files. Database gives prepared and cached statements, and Transaction rolls back unless commit
 * is called. migrate applies numbered steps, records them in schema_migrations, and refuses a file
 * from a newer schema. The company files are named Company_<id>.db and are found and inspected by
 * name. CompanyDatabase hands out a writer and pooled read-only connections, and CompanyDatabases
 * keeps one of these per company. Each test works in its own TestFolder, so no files are shared
 * between tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "store/company_database.hpp"
#include "store/company_files.hpp"
#include "store/company_schema.hpp"
#include "store/migrations.hpp"
#include "store/sqlite.hpp"
#include "test_folder.hpp"

using namespace tavrello::store;

namespace {

std::int64_t count(Database& db, const std::string& sql) {
  auto query = db.prepare(sql);
  query.step();
  return query.columnInt64(0);
}

// step() returns true only when a row is found, so its result is the answer.
bool tableExists(Database& db, const std::string& name) {
  auto query = db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  query.bindAll(name);
  return query.step();
}

// The second step adds a column, fills it from each row's id and then indexes it, so a failure
// partway through shows whether the whole step rolls back.
const std::vector<Migration> kTwoSteps = {
    {1, "items", {"CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL)"}},
    {2,
     "item codes",
     {"ALTER TABLE items ADD COLUMN code TEXT", "UPDATE items SET code = 'C' || id",
      "CREATE UNIQUE INDEX items_code ON items (code)"}},
};

}  // namespace

TEST(Sqlite, BindsAndReadsEveryColumnType) {
  TestFolder folder;
  Database db = Database::open(folder / "t.db", OpenMode::ReadWriteCreate);
  db.exec("CREATE TABLE t (i INTEGER, r REAL, s TEXT, n TEXT)");
  std::optional<std::string> absent;
  // 9'000'000'000'000'000'000 is just under the int64 maximum of about 9.22e18. The empty optional
  // binds SQL NULL, and the Devanagari text with quotes must come back unchanged.
  db.prepare("INSERT INTO t VALUES (?1, ?2, ?3, ?4)").bindAll(std::int64_t{9'000'000'000'000'000'000}, 2.5,
                                                              std::string("नमस्ते, it's \"quoted\""), absent).run();
  EXPECT_EQ(db.changes(), 1);
  EXPECT_EQ(db.lastInsertRowId(), 1);
  auto query = db.prepare("SELECT i, r, s, n FROM t");
  ASSERT_TRUE(query.step());
  EXPECT_EQ(query.columnCount(), 4);
  EXPECT_EQ(query.columnInt64(0), 9'000'000'000'000'000'000);
  EXPECT_DOUBLE_EQ(query.columnDouble(1), 2.5);
  EXPECT_EQ(query.columnText(2), "नमस्ते, it's \"quoted\"");
  EXPECT_TRUE(query.columnIsNull(3));
  EXPECT_FALSE(query.step());
}

TEST(Sqlite, ErrorsBecomeStoreErrors) {
  TestFolder folder;
  Database db = Database::open(folder / "t.db", OpenMode::ReadWriteCreate);
  // Bad SQL fails at prepare and a missing table fails at exec; both raise StoreError.
  EXPECT_THROW(db.prepare("SELEKT 1"), StoreError);
  EXPECT_THROW(db.exec("INSERT INTO missing VALUES (1)"), StoreError);
  db.exec("CREATE TABLE u (v TEXT UNIQUE)");
  db.prepare("INSERT INTO u VALUES ('a')").run();
  // cached hands back the statement kept for this SQL text, so the same object is used again after
  // the UNIQUE violation.
  auto& insert = db.cached("INSERT INTO u VALUES (?1)");
  insert.bindAll("a");
  EXPECT_THROW(insert.run(), StoreError);
  // The cached statement is usable again after a failure.
  db.cached("INSERT INTO u VALUES (?1)").bindAll("b").run();
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM u"), 2);
  // ReadWrite does not create a missing file, unlike ReadWriteCreate.
  EXPECT_THROW(Database::open(folder / "absent.db", OpenMode::ReadWrite), StoreError);
}

TEST(Sqlite, TransactionRollsBackUnlessCommitted) {
  TestFolder folder;
  Database db = Database::open(folder / "t.db", OpenMode::ReadWriteCreate);
  db.exec("CREATE TABLE t (v INTEGER)");
  {
    // Leaving this scope without commit rolls the insert back.
    Transaction tx(db);
    db.exec("INSERT INTO t VALUES (1)");
  }  // no commit
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM t"), 0);
  EXPECT_FALSE(db.inTransaction());
  try {
    // An exception thrown out of the scope rolls back the same way, during unwinding.
    Transaction tx(db);
    db.exec("INSERT INTO t VALUES (2)");
    throw std::runtime_error("halfway");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM t"), 0);
  {
    Transaction tx(db);
    db.exec("INSERT INTO t VALUES (3)");
    tx.commit();
  }
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM t"), 1);
}

TEST(Migrations, UpgradeAnOlderFileStepByStep) {
  TestFolder folder;
  const auto path = folder / "old.db";
  {
    Database db = Database::open(path, OpenMode::ReadWriteCreate);
    // Only step 1 is applied here, and the rows Rice and Dal are added before the upgrade.
    migrate(db, {kTwoSteps[0]});  // a file as the previous release left it
    db.exec("INSERT INTO items (name) VALUES ('Rice'), ('Dal')");
    EXPECT_EQ(schemaVersion(db), 1);
  }
  Database db = Database::open(path, OpenMode::ReadWrite);
  // Only step 2 runs: the existing rows get codes C1 and C2, and schema_migrations gains its
  // second row.
  migrate(db, kTwoSteps);
  EXPECT_EQ(schemaVersion(db), 2);
  EXPECT_TRUE(tableExists(db, "schema_migrations"));
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM schema_migrations"), 2);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM items WHERE code = 'C' || id"), 2);  // data carried over
  migrate(db, kTwoSteps);  // nothing left to do
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM schema_migrations"), 2);
}

TEST(Migrations, FailedStepLeavesThePreviousVersion) {
  TestFolder folder;
  Database db = Database::open(folder / "t.db", OpenMode::ReadWriteCreate);
  std::vector<Migration> broken = kTwoSteps;
  // The extra statement fails because items already exists, after the ALTER and UPDATE of step 2
  // have run.
  broken[1].statements.push_back("CREATE TABLE items (x)");  // fails: exists
  EXPECT_THROW(migrate(db, broken), StoreError);
  // Step 1 stays committed while all of step 2 is undone, so each step has its own transaction.
  EXPECT_EQ(schemaVersion(db), 1);
  EXPECT_TRUE(tableExists(db, "items"));
  // None of version 2's earlier statements stuck.
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM pragma_table_info('items') WHERE name = 'code'"), 0);
}

TEST(Migrations, FileFromANewerProgramIsRefused) {
  TestFolder folder;
  Database db = Database::open(folder / "t.db", OpenMode::ReadWriteCreate);
  migrate(db, kTwoSteps);
  try {
    // The file is at version 2 but only step 1 is known, so the file is refused and its version is
    // left at 2.
    migrate(db, {kTwoSteps[0]});
    FAIL() << "a newer file was accepted";
  } catch (const SchemaTooNewError& e) {
    EXPECT_EQ(e.fileVersion(), 2);
    EXPECT_EQ(e.knownVersion(), 1);
    EXPECT_NE(std::string(e.what()).find("data version 2"), std::string::npos);
  }
  EXPECT_EQ(schemaVersion(db), 2);
}

TEST(CompanyFiles, NamesAreBuiltFromTheIdOnly) {
  // Paths are the folder plus Company_<id>.db, and an id of zero or below is rejected.
  EXPECT_EQ(companyFilePath("/data", 7), std::filesystem::path("/data/Company_7.db"));
  EXPECT_THROW(companyFilePath("/data", 0), std::invalid_argument);
  EXPECT_THROW(companyFilePath("/data", -3), std::invalid_argument);

  // Only the exact form maps back to an id. A zero id, leading zeros, signs, other case, a
  // trailing suffix, stray letters and a number too large for int64 all give no id.
  const std::pair<const char*, std::optional<std::int64_t>> names[] = {
      {"Company_1.db", 1},         {"Company_42.db", 42},   {"Company_0.db", std::nullopt},
      {"Company_07.db", std::nullopt}, {"Company_-1.db", std::nullopt}, {"Company_+1.db", std::nullopt},
      {"Company_.db", std::nullopt},  {"Company_1.db-wal", std::nullopt}, {"company_1.db", std::nullopt},
      {"Company_1a.db", std::nullopt}, {"Company_99999999999999999999.db", std::nullopt},
  };
  for (const auto& [name, id] : names) EXPECT_EQ(companyIdFromFileName(name), id) << name;
}

TEST(CompanyFiles, FindAndInspectSkipsWhatIsNotACompany) {
  TestFolder folder;
  {
    CompanyDatabase company(companyFilePath(folder.path(), 12), /*create=*/true);
    company.withWriter([](Database& db) { writeCompanyInfo(db, kCompanyNameKey, "Sharma Traders"); });
  }
  // The file has a company's name but is not SQLite.
  std::ofstream(folder / "Company_3.db") << "definitely not SQLite, but long enough to have a header........";
  std::ofstream(folder / "notes.txt") << "x";
  // A directory with a company's name must be skipped.
  std::filesystem::create_directory(folder / "Company_5.db");
  { Database::open(folder / "Company_8.db", OpenMode::ReadWriteCreate).exec("CREATE TABLE other (x)"); }

  // Files are found by name alone and sorted by id, so garbage file 3 and foreign database 8 are
  // included while the directory and notes.txt are not.
  const auto files = findCompanyFiles(folder.path());
  ASSERT_EQ(files.size(), 3u);  // 3, 8, 12 — not the folder, not notes.txt
  EXPECT_EQ(files[0].company_id, 3);
  EXPECT_EQ(files[2].company_id, 12);

  EXPECT_EQ(inspectCompanyFile(files[2].path).company_name, "Sharma Traders");
  // A newly created company is at the latest version, which is the number of company migrations.
  EXPECT_EQ(inspectCompanyFile(files[2].path).schema_version, static_cast<int>(companyMigrations().size()));
  EXPECT_THROW(inspectCompanyFile(files[0].path), StoreError);  // garbage
  EXPECT_THROW(inspectCompanyFile(files[1].path), StoreError);  // SQLite, but not ours
}

TEST(CompanyDatabase, OpensWithTheRightPragmas) {
  TestFolder folder;
  CompanyDatabase company(folder / "Company_1.db", true);
  company.withWriter([](Database& db) {
    auto mode = db.prepare("PRAGMA journal_mode");
    mode.step();
    EXPECT_EQ(mode.columnText(0), "wal");
    // synchronous 2 is FULL, and busy_timeout is in milliseconds.
    EXPECT_EQ(count(db, "PRAGMA synchronous"), 2);  // FULL
    EXPECT_EQ(count(db, "PRAGMA foreign_keys"), 1);
    EXPECT_EQ(count(db, "PRAGMA busy_timeout"), 5000);
  });
  // Reader connections are set to query_only.
  company.withReader([](Database& db) { EXPECT_EQ(count(db, "PRAGMA query_only"), 1); });
}

TEST(CompanyDatabase, WriterRollsBackOnExceptionAndReadersSeeCommits) {
  TestFolder folder;
  CompanyDatabase company(folder / "Company_1.db", true);
  company.withWriter([](Database& db) { db.exec("CREATE TABLE scratch_entries (id INTEGER PRIMARY KEY, amount INTEGER)"); });

  // Both inserts are undone when the callback throws, and the exception passes on to the caller.
  EXPECT_THROW(company.withWriter([](Database& db) {
                 db.exec("INSERT INTO scratch_entries (amount) VALUES (100)");
                 db.exec("INSERT INTO scratch_entries (amount) VALUES (-100)");
                 throw std::runtime_error("the third line was invalid");
               }),
               std::runtime_error);
  EXPECT_EQ(company.withReader([](Database& db) { return count(db, "SELECT COUNT(*) FROM scratch_entries"); }), 0);

  // withWriter returns whatever the callback returns; here it is the new row id, 1, because the
  // table is empty again after the rollback.
  const auto id = company.withWriter([](Database& db) {
    db.exec("INSERT INTO scratch_entries (amount) VALUES (250)");
    return db.lastInsertRowId();
  });
  EXPECT_EQ(id, 1);
  EXPECT_EQ(company.withReader([](Database& db) { return count(db, "SELECT SUM(amount) FROM scratch_entries"); }), 250);
  // Readers cannot write.
  EXPECT_THROW(company.withReader([](Database& db) { db.exec("DELETE FROM scratch_entries"); }), StoreError);
}

TEST(CompanyDatabase, WritersAndReadersRunConcurrently) {
  TestFolder folder;
  // The pool setting is 2 here.
  CompanyDatabase company(folder / "Company_1.db", true, PoolSettings{2});
  company.withWriter([](Database& db) { db.exec("CREATE TABLE scratch_lines (voucher INTEGER, amount INTEGER)"); });

  constexpr int kWriters = 4;
  constexpr int kVouchersEach = 25;
  std::atomic<int> unbalanced_reads{0};
  std::atomic<bool> writing{true};
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w) {
    // Each writer inserts 25 vouchers of two rows summing to zero, in one withWriter call per
    // voucher.
    threads.emplace_back([&, w] {
      for (int i = 0; i < kVouchersEach; ++i) {
        company.withWriter([&](Database& db) {
          // A voucher's two postings always sum to zero.
          db.cached("INSERT INTO scratch_lines VALUES (?1, ?2)").bindAll(w * 1000 + i, 100 + i).run();
          db.cached("INSERT INTO scratch_lines VALUES (?1, ?2)").bindAll(w * 1000 + i, -(100 + i)).run();
        });
      }
    });
  }
  // More readers than pooled connections, so some wait for a free one.
  for (int r = 0; r < 4; ++r) {
    threads.emplace_back([&] {
      // The do-while makes each reader read at least once; it keeps reading until the writers are
      // done.
      do {
        company.withReader([&](Database& db) {
          if (count(db, "SELECT COALESCE(SUM(amount), 0) FROM scratch_lines") != 0) ++unbalanced_reads;
        });
      } while (writing);
    });
  }
  // The writers are threads 0 to kWriters - 1. They are joined before the flag is cleared, so
  // readers keep reading for the whole time writes are happening.
  for (int w = 0; w < kWriters; ++w) threads[w].join();
  writing = false;
  for (std::size_t t = kWriters; t < threads.size(); ++t) threads[t].join();

  EXPECT_EQ(unbalanced_reads, 0);  // a reader never sees half a voucher
  // 4 writers x 25 vouchers x 2 rows = 200 rows.
  EXPECT_EQ(company.withReader([](Database& db) { return count(db, "SELECT COUNT(*) FROM scratch_lines"); }),
            kWriters * kVouchersEach * 2);
}

TEST(CompanyDatabases, OpensExistingFilesAndCreatesOnRequest) {
  TestFolder folder;
  CompanyDatabases databases(folder.path());
  // Opening an id with no file returns nullptr and creates nothing.
  EXPECT_EQ(databases.open(4), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder / "Company_4.db"));
  const auto created = databases.create(4);
  ASSERT_NE(created, nullptr);
  EXPECT_TRUE(std::filesystem::exists(folder / "Company_4.db"));
  // A second open returns the same pool that create returned.
  EXPECT_EQ(databases.open(4), created);  // one pool per company
  databases.closeAll();
  // After closeAll, opening reads the file from disk again.
  EXPECT_NE(databases.open(4), nullptr);

  std::ofstream(folder / "Company_5.db") << "garbage garbage garbage garbage garbage garbage garbage garbage";
  // A file with a company's name but no SQLite content fails to open with StoreError.
  EXPECT_THROW(databases.open(5), StoreError);
}

TEST(Migrations, InvoiceDueDatesTakenFromTheCreditLimitAreDroppedTypedOnesStay) {
  TestFolder folder;
  const auto path = folder / "old.db";
  {
    Database db = Database::open(path, OpenMode::ReadWriteCreate);
    // The file is built with only the first four company migrations, so the later steps run over
    // existing bills.
    const std::vector<Migration> before_credit_period(companyMigrations().begin(), companyMigrations().begin() + 4);
    migrate(db, before_credit_period);
    db.exec(
        "INSERT INTO voucher_types (voucher_type_id, name, parent_type) VALUES (1, 'Sales', 'Sales'), "
        "(2, 'Receipt', 'Receipt');"
        "INSERT INTO ledgers (ledger_id, name) VALUES (1, 'Agarwal Kirana');"
        "INSERT INTO vouchers (voucher_id, voucher_type_id, vch_no, date, extra) VALUES "
        "(1, 1, 'S-1', '2025-04-01', '{}'), (2, 2, 'R-1', '2025-04-02', '{\"entry_mode\":\"accounting\"}');"
        "INSERT INTO bill_refs (voucher_id, ledger_id, ref_type, ref_no, date, due_date, amount_paise) VALUES "
        "(1, 1, 'New Ref', 'S-1', '2025-04-01', '2026-08-14', 100), "
        "(2, 1, 'Advance', 'A-1', '2025-04-02', '2025-05-01', -50), "
        "(2, 1, 'New Ref', 'J-1', '2025-04-02', '2025-05-02', 50)");
  }
  Database db = Database::open(path, OpenMode::ReadWrite);
  migrate(db, companyMigrations());
  // The bill on the Sales voucher, whose extra is an empty JSON object, loses its due date.
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM bill_refs WHERE ref_no = 'S-1' AND due_date = ''"), 1);
  // The two bills on the Receipt voucher, marked entry_mode accounting, keep their due dates.
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM bill_refs WHERE due_date <> ''"), 2);
}
