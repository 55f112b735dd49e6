/*
 * Implements the RAII layer over SQLite. Statement owns one prepared statement, Database owns a
 * connection plus a cache of statements keyed by SQL text, and Transaction issues BEGIN, COMMIT
 * and ROLLBACK through Database::exec. Every failing result code becomes a StoreError carrying
 * SQLite's message and code, through fail and check. Statements keep the raw connection pointer,
 * so the cache is emptied before the connection closes; a statement still alive at close makes
 * sqlite3_close fail, which logs a warning and falls back to sqlite3_close_v2.
 */
#include "store/sqlite.hpp"

#include <sqlite3.h>

#include "platform/log.hpp"

namespace tavrello::store {
namespace {

// The connection's own message is more specific; without a connection only the generic text for
// the code is available.
[[noreturn]] void fail(sqlite3* db, int code, std::string_view what) {
  std::string message(what);
  message += ": ";
  message += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw StoreError(message, code);
}

void check(sqlite3* db, int code, std::string_view what) {
  if (code != SQLITE_OK) fail(db, code, what);
}

}  // namespace

// ---- Statement ----

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  const char* tail = nullptr;
  const int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
  if (code != SQLITE_OK) fail(db, code, "prepare");
  // SQL holding only whitespace or comments prepares with SQLITE_OK but yields no statement;
  // rejecting it keeps stmt_ non-null for every constructed Statement.
  if (stmt_ == nullptr) throw StoreError("prepare: empty statement", SQLITE_MISUSE);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// The moved-from object keeps a null handle, and sqlite3_finalize on null does nothing, so its
// destructor is harmless.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = other.stmt_;
    other.stmt_ = nullptr;
  }
  return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
  check(db_, sqlite3_bind_int64(stmt_, index, value), "bind");
  return *this;
}

Statement& Statement::bind(int index, double value) {
  check(db_, sqlite3_bind_double(stmt_, index, value), "bind");
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the viewed string may end as soon as bind
  // returns.
  check(db_, sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8), "bind");
  return *this;
}

Statement& Statement::bind(int index, std::nullptr_t) {
  check(db_, sqlite3_bind_null(stmt_, index), "bind");
  return *this;
}

bool Statement::step() {
  const int code = sqlite3_step(stmt_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  // Leave the statement usable for a retry or the cache.
  sqlite3_reset(stmt_);
  // fail never returns, so control cannot reach the function's end without a value.
  fail(db_, code, "step");
}

void Statement::run() {
  while (step()) {
  }
}

// sqlite3_reset alone keeps the old bindings; clearing them makes any parameter left unbound read
// as NULL rather than the previous call's value.
void Statement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

bool Statement::columnIsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::int64_t Statement::columnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::columnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::columnText(int column) const {
  const auto* text = sqlite3_column_text(stmt_, column);
  if (text == nullptr) return {};
  // The length comes from sqlite3_column_bytes, read after sqlite3_column_text, so text containing
  // NUL bytes is kept whole; a NULL column gives an empty string.
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

// ---- Database ----

Database Database::open(const std::filesystem::path& path, OpenMode mode) {
  // Extended result codes give StoreError::code the finer failure reason, not just the primary
  // code.
  int flags = SQLITE_OPEN_EXRESCODE;
  switch (mode) {
    case OpenMode::ReadWriteCreate:
      flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
      break;
    case OpenMode::ReadWrite:
      flags |= SQLITE_OPEN_READWRITE;
      break;
    case OpenMode::ReadOnly:
      flags |= SQLITE_OPEN_READONLY;
      break;
  }
  sqlite3* db = nullptr;
  const int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (code != SQLITE_OK) {
    std::string message = "open " + path.string() + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    // sqlite3_open_v2 may hand back a handle even when it fails, and that handle must still be
    // closed; the message is taken first because closing frees it.
    sqlite3_close_v2(db);
    throw StoreError(message, code);
  }
  // Every connection waits for a writer instead of failing at once with
  // "database is locked": the company list, backups and readers all open
  // files that another request may be writing at that moment.
  sqlite3_busy_timeout(db, 5000);
  return Database(db, path);
}

Database::~Database() { close(); }

Database::Database(Database&& other) noexcept
    : db_(other.db_), path_(std::move(other.path_)), cache_(std::move(other.cache_)) {
  other.db_ = nullptr;
}

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    close();
    db_ = other.db_;
    path_ = std::move(other.path_);
    cache_ = std::move(other.cache_);
    other.db_ = nullptr;
  }
  return *this;
}

void Database::close() noexcept {
  cache_.clear();  // statements must be finalised before the connection closes
  if (db_ != nullptr) {
    // sqlite3_close fails while any statement on the connection is unfinalised; sqlite3_close_v2
    // then leaves the final close to happen when the last of them is finalised.
    if (sqlite3_close(db_) != SQLITE_OK) {
      platform::logWarning("a database connection did not close cleanly: " + path_.string());
      sqlite3_close_v2(db_);
    }
    db_ = nullptr;
  }
}

void Database::exec(std::string_view sql) {
  const std::string text(sql);  // sqlite3_exec wants a terminated string
  char* error = nullptr;
  const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
  if (code != SQLITE_OK) {
    std::string message = "exec: ";
    message += error != nullptr ? error : sqlite3_errstr(code);
    sqlite3_free(error);
    throw StoreError(message, code);
  }
}

Statement Database::prepare(std::string_view sql) { return Statement(db_, sql); }

Statement& Database::cached(std::string_view sql) {
  // The key is the exact SQL text, so texts differing only in spacing get separate statements. The
  // returned reference stays valid across later inserts, because the unique_ptr keeps the
  // Statement at one address when the map rehashes.
  auto found = cache_.find(std::string(sql));
  if (found == cache_.end()) {
    found = cache_.emplace(std::string(sql), std::make_unique<Statement>(db_, sql)).first;
  } else {
    found->second->reset();
  }
  return *found->second;
}

void Database::distrustSchema() {
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

void Database::copyInto(Database& destination) {
  sqlite3_backup* backup = sqlite3_backup_init(destination.db_, "main", db_, "main");
  // A failed init records its error on the destination connection, so the message is read from
  // there.
  if (backup == nullptr) fail(destination.db_, sqlite3_errcode(destination.db_), "backup");
  // One step of all pages holds one read transaction on the source for the
  // whole copy, so the copy is one moment of the books.
  const int step = sqlite3_backup_step(backup, -1);
  // Finish runs before step is checked, so the backup object is freed on every path; step's
  // failure is reported first.
  const int finish = sqlite3_backup_finish(backup);
  // Only the code is reported, since the message may sit on either connection.
  if (step != SQLITE_DONE) fail(nullptr, step, "backup step");
  check(destination.db_, finish, "backup finish");
}

std::int64_t Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int Database::changes() const { return sqlite3_changes(db_); }

// Autocommit is off exactly while a transaction is open.
bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

// ---- Transaction ----

Transaction::Transaction(Database& db, Kind kind) : db_(db) {
  db_.exec(kind == Kind::Immediate ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
}

Transaction::~Transaction() {
  // A committed transaction skips rollback; if COMMIT threw, open_ is still true, so the
  // destructor rolls back.
  if (!open_) return;
  try {
    // SQLite may already have rolled back by itself after some errors.
    if (db_.inTransaction()) db_.exec("ROLLBACK");
  } catch (const std::exception& e) {
    platform::logError(std::string("rollback failed: ") + e.what());
  }
}

void Transaction::commit() {
  db_.exec("COMMIT");
  open_ = false;
}

}  // namespace tavrello::store
