#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/backup_service.hpp"
#include "app/data_path_service.hpp"

namespace tavrello::app {

// How many backups of each company a backup folder keeps; older ones are
// removed after a new one is complete.
inline constexpr std::size_t kBackupsKept = 14;

// Backups written to a folder on this machine: "Backup Now" and the timer.
// The schedule belongs to the installation, not to a company (one timer
// backs up every company), so it is kept in the data folder beside the
// company files: backup_schedule.json.
//
// A backup never replaces a file: it is copied under a hidden ".part" name,
// flushed to the disk, then renamed to a name not yet used, so a crash or a
// full disk leaves at worst a stray part file and every older backup whole.
class ScheduledBackups {
 public:
  ScheduledBackups(BackupService& backups, const DataPathService& paths, std::int64_t started_at);

  struct Schedule {
    int hours = 12;                  // 0, 2, 6, 12 or 24; 0 is off
    std::string folder;              // as chosen; empty: <data>/backups
    std::int64_t last_run = 0;       // unix seconds of the last timed run
  };
  Schedule schedule() const;
  // Checks hours and folder (the folder like the data path, created when
  // missing) and stores them. Throws UserError.
  void setSchedule(int hours, const std::string& folder);

  // Writes one backup of the company now; returns its file name.
  std::string backupNow(std::int64_t company_id, std::int64_t now);

  // Called by the timer: when the schedule is due, backs up every company.
  // Returns how many backups were written.
  int runIfDue(std::int64_t now);

  std::filesystem::path folder() const;

 private:
  std::filesystem::path scheduleFile() const;
  void storeSchedule(const Schedule& schedule) const;
  std::string writeBackup(std::int64_t company_id, std::int64_t now, const std::filesystem::path& folder);

  BackupService& backups_;
  const DataPathService& paths_;
  std::int64_t started_at_;
  mutable std::mutex mutex_;  // one backup or schedule change at a time
};

// "Tavrello_Sharma_Traders_c1_20260401T101500Z-001.tav": which company
// (the id, as names change), when (UTC), and a sequence for two in one
// second. Names of one company sort by age.
std::string scheduledBackupName(std::string_view company_name, std::int64_t company_id, std::string_view stamp,
                                int sequence);
// The backups of the company in `names` (file names), oldest first.
std::vector<std::string> backupsOfCompany(const std::vector<std::string>& names, std::int64_t company_id);

}  // namespace tavrello::app
