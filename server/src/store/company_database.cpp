/*
 * Opens and pools the SQLite connections of company files. Each CompanyDatabase owns one writer
 * connection, migrated when the object is built, and lends reader connections that are opened
 * lazily up to the configured count and then kept on an idle list. CompanyDatabases keeps one
 * CompanyDatabase per company id, built on first open or create and handed out as shared_ptr, so
 * all callers for an id share one pool.
 */
#include "store/company_database.hpp"

#include "store/company_files.hpp"
#include "store/company_schema.hpp"
#include "store/migrations.hpp"

namespace tavrello::store {

Database openCompanyConnection(const std::filesystem::path& path, OpenMode mode) {
  Database db = Database::open(path, mode);
  // Foreign key enforcement is a per-connection setting, so every connection opened here turns it
  // on.
  db.exec("PRAGMA foreign_keys = ON");
  if (mode != OpenMode::ReadOnly) {
    // WAL lets reports read while a voucher is being saved. FULL syncs every
    // commit, so a save that answered success survives a power cut.
    db.exec("PRAGMA journal_mode = WAL");
  }
  db.exec("PRAGMA synchronous = FULL");
  return db;
}

CompanyDatabase::CompanyDatabase(std::filesystem::path path, bool create, PoolSettings settings)
    : path_(std::move(path)),
      settings_(settings),
      writer_(openCompanyConnection(path_, create ? OpenMode::ReadWriteCreate : OpenMode::ReadWrite)) {
  migrate(writer_, companyMigrations());
  // With zero readers no connection could ever be opened, and acquireReader would wait forever.
  if (settings_.readers == 0) settings_.readers = 1;
}

std::unique_ptr<Database> CompanyDatabase::acquireReader() {
  std::unique_lock lock(readers_mutex_);
  while (true) {
    if (!idle_readers_.empty()) {
      auto db = std::move(idle_readers_.back());
      idle_readers_.pop_back();
      return db;
    }
    // The slot is counted before the lock is dropped, so threads opening readers at once cannot
    // pass the limit. If opening fails, the slot is given back and one waiter is woken to try in
    // its place.
    if (open_readers_ < settings_.readers) {
      ++open_readers_;
      lock.unlock();
      try {
        auto db = std::make_unique<Database>(openCompanyConnection(path_, OpenMode::ReadWrite));
        // Readers never write; this makes a mistake fail loudly instead.
        db->exec("PRAGMA query_only = ON");
        return db;
      } catch (...) {
        lock.lock();
        --open_readers_;
        reader_returned_.notify_one();
        throw;
      }
    }
    reader_returned_.wait(lock);
  }
}

void CompanyDatabase::releaseReader(std::unique_ptr<Database> db) {
  {
    std::lock_guard lock(readers_mutex_);
    idle_readers_.push_back(std::move(db));
  }
  reader_returned_.notify_one();
}

CompanyDatabases::CompanyDatabases(std::filesystem::path data_dir, PoolSettings settings)
    : data_dir_(std::move(data_dir)), settings_(settings) {}

std::shared_ptr<CompanyDatabase> CompanyDatabases::open(std::int64_t company_id) { return get(company_id, false); }

std::shared_ptr<CompanyDatabase> CompanyDatabases::create(std::int64_t company_id) { return get(company_id, true); }

std::shared_ptr<CompanyDatabase> CompanyDatabases::get(std::int64_t company_id, bool create) {
  const auto path = companyFilePath(data_dir_, company_id);
  std::lock_guard lock(mutex_);
  if (auto found = open_.find(company_id); found != open_.end()) return found->second;
  std::error_code ec;
  if (!create && !std::filesystem::is_regular_file(path, ec)) return nullptr;
  // The pool is built and migrated while the map mutex is held, so two first requests for one id
  // never build two pools.
  auto database = std::make_shared<CompanyDatabase>(path, create, settings_);
  open_.emplace(company_id, database);
  return database;
}

void CompanyDatabases::forget(std::int64_t company_id) {
  std::lock_guard lock(mutex_);
  open_.erase(company_id);
}

void CompanyDatabases::closeAll() {
  std::lock_guard lock(mutex_);
  open_.clear();
}

}  // namespace tavrello::store
