#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "store/sqlite.hpp"

namespace tavrello::store {

struct PoolSettings {
  std::size_t readers = 4;  // report queries run side by side up to this many
};

// The open connections of one company file: one writer behind a mutex, so
// saves are serialised in this process and never meet SQLITE_BUSY, and a few
// readers that WAL lets run beside the writer. Connections are reused,
// because opening one costs far more than a typical query.
class CompanyDatabase {
 public:
  // Opens the file (creating it only when `create`), sets the pragmas and
  // brings the schema up to date. Throws StoreError (SchemaTooNewError for a
  // file from a newer program).
  CompanyDatabase(std::filesystem::path path, bool create, PoolSettings settings = {});
  CompanyDatabase(const CompanyDatabase&) = delete;
  CompanyDatabase& operator=(const CompanyDatabase&) = delete;

  // Runs fn(Database&) inside one write transaction: committed when fn
  // returns, rolled back when it throws.
  template <class Fn>
  auto withWriter(Fn&& fn) -> std::invoke_result_t<Fn, Database&> {
    std::lock_guard lock(writer_mutex_);
    Transaction tx(writer_, Transaction::Kind::Immediate);
    if constexpr (std::is_void_v<std::invoke_result_t<Fn, Database&>>) {
      fn(writer_);
      tx.commit();
    } else {
      auto result = fn(writer_);
      tx.commit();
      return result;
    }
  }

  // Runs fn(Database&) on a reader connection inside one read transaction,
  // so every query of fn sees the same snapshot of the books.
  template <class Fn>
  auto withReader(Fn&& fn) -> std::invoke_result_t<Fn, Database&> {
    ReaderLease lease(*this);
    Transaction tx(lease.db(), Transaction::Kind::Deferred);
    if constexpr (std::is_void_v<std::invoke_result_t<Fn, Database&>>) {
      fn(lease.db());
      tx.commit();
    } else {
      auto result = fn(lease.db());
      tx.commit();
      return result;
    }
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  class ReaderLease {
   public:
    explicit ReaderLease(CompanyDatabase& owner) : owner_(owner), db_(owner.acquireReader()) {}
    ~ReaderLease() { owner_.releaseReader(std::move(db_)); }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;
    Database& db() { return *db_; }

   private:
    CompanyDatabase& owner_;
    std::unique_ptr<Database> db_;
  };

  std::unique_ptr<Database> acquireReader();
  void releaseReader(std::unique_ptr<Database> db);

  std::filesystem::path path_;
  PoolSettings settings_;
  std::mutex writer_mutex_;
  Database writer_;

  std::mutex readers_mutex_;
  std::condition_variable reader_returned_;
  std::vector<std::unique_ptr<Database>> idle_readers_;
  std::size_t open_readers_ = 0;
};

// Sets the pragmas every connection to a company file needs.
Database openCompanyConnection(const std::filesystem::path& path, OpenMode mode);

// The open company files of the data folder, opened on first use and shared
// by all requests. Handing out shared_ptr lets a request finish with its
// connection even while closeAll() runs at shutdown.
class CompanyDatabases {
 public:
  explicit CompanyDatabases(std::filesystem::path data_dir, PoolSettings settings = {});

  // The company's database, or nullptr when its file does not exist.
  std::shared_ptr<CompanyDatabase> open(std::int64_t company_id);
  // Creates the file when missing (and migrates it), then opens it.
  std::shared_ptr<CompanyDatabase> create(std::int64_t company_id);
  // Drops the company's pool (its file is going away); requests still
  // holding it finish with their connections.
  void forget(std::int64_t company_id);
  void closeAll();

 private:
  std::shared_ptr<CompanyDatabase> get(std::int64_t company_id, bool create);

  std::filesystem::path data_dir_;
  PoolSettings settings_;
  std::mutex mutex_;
  std::map<std::int64_t, std::shared_ptr<CompanyDatabase>> open_;
};

}  // namespace tavrello::store
