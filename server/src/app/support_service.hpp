#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "app/scheduled_backups.hpp"
#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// The support console: a company file's health, and two repairs an Admin
// may run. Each repair is written to the edit log. Nothing here deletes a
// voucher: the audit trail outlives every repair.
class SupportService {
 public:
  SupportService(store::CompanyDatabases& databases, ScheduledBackups& backups)
      : databases_(databases), backups_(backups) {}

  // {dbSize ("1.2 MB"), db_bytes, ledgers, items, vouchers, orphan_rows}
  nlohmann::json health(std::int64_t company_id);

  struct Outcome {
    bool healthy = true;  // false: the file has damage no repair here can mend
    std::string message;
    nlohmann::json data;
  };
  // A backup first, then the integrity check, REINDEX and VACUUM; the
  // integrity check again when the first found problems.
  Outcome repair(std::int64_t company_id, const Session& session, std::int64_t now);

  // Removes rows that belong to no voucher (postings, stock movements,
  // lines, bill references of a voucher that is gone) and lists vouchers
  // of zero amount for review, keeping them.
  Outcome cleanGhosts(std::int64_t company_id, const Session& session, std::int64_t now);

 private:
  store::CompanyDatabases& databases_;
  ScheduledBackups& backups_;
};

// 1536 -> "1.50 KB"; bytes, KB, MB, GB in steps of 1024.
std::string readableSize(std::uint64_t bytes);

}  // namespace tavrello::app
