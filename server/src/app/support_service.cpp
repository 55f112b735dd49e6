/*
 * Reports a company database's size, record counts and orphan rows, repairs its file, and removes
 * orphan rows. repair backs up first, runs the integrity check, rebuilds indexes and compacts the
 * file, then checks again. Both repair and cleanGhosts record what they did in the edit log.
 */
#include "app/support_service.hpp"

#include <cstdio>
#include <filesystem>

#include "app/open_company.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "store/books_store.hpp"
#include "store/maintenance_store.hpp"

namespace tavrello::app {
namespace {

std::uint64_t fileBytes(const std::filesystem::path& path) {
  std::uint64_t total = 0;
  // Adds the database file and its "-wal" file; a missing file or any size error counts as zero.
  for (const char* suffix : {"", "-wal"}) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path.string() + suffix, ec);
    if (!ec) total += size;
  }
  return total;
}

// Writes an edit log entry on the entity "database" with the details as after_json; callers run it
// inside a writer call.
void logSupportAction(store::Database& db, const Session& session, std::int64_t now, const std::string& action,
                      const nlohmann::json& details) {
  store::EditLogEntry entry;
  entry.at = platform::utcTimestamp(now);
  entry.username = session.user;
  entry.action = action;
  entry.entity = "database";
  entry.after_json = details.dump();
  store::appendEditLog(db, entry);
}

nlohmann::json orphanJson(const store::OrphanRows& rows) {
  return {{"postings", rows.postings},
          {"stock_movements", rows.stock_movements},
          {"voucher_lines", rows.voucher_lines},
          {"bill_refs", rows.bill_refs}};
}

}  // namespace

std::string readableSize(std::uint64_t bytes) {
  static constexpr const char* kUnits[] = {"KB", "MB", "GB"};
  // Under 1024 bytes sizes read as bytes; otherwise 1536 bytes gives "1.50 KB" and 5,000,000 gives
  // "4.77 MB", and units stop at GB, so 2 TB reads "2048.00 GB".
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  double value = static_cast<double>(bytes) / 1024;
  int unit = 0;
  while (value >= 1024 && unit < 2) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %s", value, kUnits[unit]);
  return text;
}

nlohmann::json SupportService::health(std::int64_t company_id) {
  const auto company = openCompany(databases_, company_id);
  // Counts and orphan rows are read in the same reader call.
  const auto [counts, orphans] = company->withReader([](store::Database& db) {
    return std::make_pair(store::recordCounts(db), store::countOrphanRows(db));
  });
  const auto bytes = fileBytes(company->path());
  return {{"dbSize", readableSize(bytes)},       {"db_bytes", bytes},
          {"ledgers", counts.ledgers},           {"items", counts.items},
          {"vouchers", counts.vouchers},         {"orphan_rows", orphans.total()}};
}

SupportService::Outcome SupportService::repair(std::int64_t company_id, const Session& session, std::int64_t now) {
  const auto company = openCompany(databases_, company_id);
  // The backup is taken before anything touches the file, and its name goes into both the result
  // and the message.
  const std::string backup = backups_.backupNow(company_id, now);
  const auto before_bytes = fileBytes(company->path());
  const auto check = [&] { return company->withReader([](store::Database& db) { return store::integrityProblems(db); }); };
  auto problems = check();
  // The rebuild runs on the file path itself, outside any reader or writer call.
  store::rebuildIndexesAndCompact(company->path());
  // REINDEX mends damaged indexes; what it could not mend shows again.
  if (!problems.empty()) problems = check();
  const auto after_bytes = fileBytes(company->path());
  Outcome outcome;
  outcome.healthy = problems.empty();
  outcome.data = {{"backup", backup},
                  {"integrity", problems.empty() ? nlohmann::json("ok") : nlohmann::json(problems)},
                  {"size_before", readableSize(before_bytes)},
                  {"size_after", readableSize(after_bytes)}};
  // The repair is logged as "alter" with its whole result, after the file work is done.
  company->withWriter([&](store::Database& db) { logSupportAction(db, session, now, "alter", {{"repair", outcome.data}}); });
  if (outcome.healthy) {
    outcome.message = "Database repaired: integrity check ok, indexes rebuilt, file compacted (" +
                      readableSize(before_bytes) + " → " + readableSize(after_bytes) + "). Backup first: " + backup;
  } else {
    // Only the first problem is logged and quoted; the message also gives how many were found.
    platform::logError("company " + std::to_string(company_id) + " has damage after repair: " + problems.front());
    outcome.message = "The integrity check still finds " + std::to_string(problems.size()) +
                      " problem(s) after re-indexing, first: " + problems.front() +
                      ". Restore the backup " + backup + " or an older one.";
  }
  return outcome;
}

SupportService::Outcome SupportService::cleanGhosts(std::int64_t company_id, const Session& session,
                                                    std::int64_t now) {
  const auto company = openCompany(databases_, company_id);
  Outcome outcome;
  company->withWriter([&](store::Database& db) {
    // Orphan removal, the zero-amount list and the log entry share one writer call; zero-amount
    // vouchers are only listed.
    const auto removed = store::removeOrphanRows(db);
    nlohmann::json zero = nlohmann::json::array();
    for (const auto& voucher : store::zeroAmountVouchers(db)) {
      zero.push_back({{"voucher_id", voucher.voucher_id},
                      {"vch_type", voucher.vch_type},
                      {"vch_no", voucher.vch_no},
                      {"date", voucher.date}});
    }
    outcome.data = {{"removed", orphanJson(removed)}, {"zero_amount_vouchers", zero}};
    logSupportAction(db, session, now, "delete", {{"clean_ghost", outcome.data}});
    outcome.message = "Removed " + std::to_string(removed.total()) + " orphan row(s) that belonged to no voucher. ";
    if (zero.empty()) {
      outcome.message += "No zero-amount vouchers found.";
    } else {
      outcome.message += std::to_string(zero.size()) +
                         " voucher(s) of zero amount kept for your review (vouchers are never deleted here): ";
      // At most ten vouchers are named: with 13 found, ten are listed, then "and 3 more".
      for (std::size_t i = 0; i < zero.size() && i < 10; ++i) {
        if (i) outcome.message += ", ";
        outcome.message += zero[i]["vch_type"].get<std::string>() + " " + zero[i]["vch_no"].get<std::string>() +
                           " (" + zero[i]["date"].get<std::string>() + ")";
      }
      if (zero.size() > 10) outcome.message += " and " + std::to_string(zero.size() - 10) + " more";
      outcome.message += ".";
    }
  });
  return outcome;
}

}  // namespace tavrello::app
