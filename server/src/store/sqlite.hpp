#pragma once

// A small RAII layer over the SQLite C API. The C header stays inside
// sqlite.cpp; other code sees only these classes.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace tavrello::store {

// A failure inside SQLite. Its text names files and SQL, so it is for the
// log only, never for an answer to a client.
class StoreError : public std::runtime_error {
 public:
  StoreError(const std::string& message, int sqlite_code) : std::runtime_error(message), code_(sqlite_code) {}
  int code() const { return code_; }

 private:
  int code_;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1, as in SQL's "?1".
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, std::nullptr_t);
  template <class T>
  Statement& bind(int index, const std::optional<T>& value) {
    return value ? bind(index, *value) : bind(index, nullptr);
  }
  // Binds the arguments to ?1, ?2, ... in order.
  template <class... Args>
  Statement& bindAll(const Args&... args) {
    int index = 0;
    (bind(++index, args), ...);
    return *this;
  }

  // Advances to the next row: true when a row is ready, false when done.
  bool step();
  // Runs a statement that returns no rows (or whose rows do not matter).
  void run();
  // Makes the statement ready for new bindings.
  void reset();

  int columnCount() const;
  bool columnIsNull(int column) const;
  std::int64_t columnInt64(int column) const;
  double columnDouble(int column) const;
  std::string columnText(int column) const;

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

enum class OpenMode { ReadWriteCreate, ReadWrite, ReadOnly };

class Database {
 public:
  static Database open(const std::filesystem::path& path, OpenMode mode);
  ~Database();
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs one or more statements separated by ';', without parameters.
  void exec(std::string_view sql);
  Statement prepare(std::string_view sql);
  // A prepared statement kept for the life of the connection, reset and
  // ready for bindings. Re-preparing costs more than the query itself for
  // the small lookups a voucher save repeats many times.
  Statement& cached(std::string_view sql);

  // For a file from outside (a backup being restored): its schema may not
  // run functions with side effects, and no SQL can corrupt it on purpose.
  void distrustSchema();

  // Copies this whole database into `destination` with SQLite's online
  // backup, a consistent snapshot even while others write (WAL).
  void copyInto(Database& destination);

  std::int64_t lastInsertRowId() const;
  int changes() const;
  bool inTransaction() const;
  const std::filesystem::path& path() const { return path_; }

 private:
  Database(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}
  void close() noexcept;

  sqlite3* db_ = nullptr;
  std::filesystem::path path_;
  std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
};

// One transaction; rolled back by the destructor unless committed, so a
// thrown exception leaves nothing half-saved.
class Transaction {
 public:
  // Immediate takes the write lock at BEGIN, so a writer never fails later
  // with SQLITE_BUSY halfway through its statements. Deferred suits readers.
  enum class Kind { Deferred, Immediate };
  explicit Transaction(Database& db, Kind kind = Kind::Immediate);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();

 private:
  Database& db_;
  bool open_ = true;
};

}  // namespace tavrello::store
