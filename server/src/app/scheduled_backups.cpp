/*
 * Writes company backups into a folder and keeps the installation's schedule in
 * backup_schedule.json in the data folder. backupNow and runIfDue each take the mutex and call
 * writeBackup. writeBackup clears this company's leftover part files, builds the archive in a
 * scratch folder, picks an unused sequenced name, copies under a hidden part name, renames, and
 * trims the folder to the newest kBackupsKept. The name scheduledBackupName builds is what
 * backupsOfCompany parses to order backups for rotation. schedule() rereads the file on every
 * call; setSchedule and runIfDue read, change and store it under the lock.
 */
#include "app/scheduled_backups.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/user_error.hpp"
#include "platform/clock.hpp"
#include "platform/file_ops.hpp"
#include "platform/log.hpp"
#include "store/company_files.hpp"

namespace tavrello::app {
namespace {

// The valid intervals in hours, 0 being off. setSchedule refuses any other value, and schedule()
// ignores one found in the file.
constexpr std::array<int, 5> kAllowedHours = {0, 2, 6, 12, 24};
constexpr std::string_view kPartSuffix = ".part";

// "2026-04-01T10:15:00Z" -> "20260401T101500Z"
std::string compactStamp(std::int64_t now) {
  std::string stamp;
  // Dropping the dashes and colons keeps the stamp usable in file names while its text order still
  // follows time.
  for (const char c : platform::utcTimestamp(now)) {
    if (c != '-' && c != ':') stamp += c;
  }
  return stamp;
}

// The trailing underscore keeps company 1's "_c1_" from matching company 12's "_c12_".
std::string companyMarker(std::int64_t company_id) { return "_c" + std::to_string(company_id) + "_"; }

// The API tests stop the server while a backup is being copied; this holds
// the copy half-written long enough. Honoured only with the test routes.
void pauseForCrashTest() {
  const char* routes = std::getenv("TAVRELLO_TEST_ROUTES");
  const char* stall = std::getenv("TAVRELLO_TEST_BACKUP_STALL");
  // Both variables must be exactly "1"; any other value skips the pause.
  if (routes && std::string_view(routes) == "1" && stall && std::string_view(stall) == "1") {
    std::this_thread::sleep_for(std::chrono::seconds(60));
  }
}

std::vector<std::string> fileNamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // Errors end the listing quietly, so a missing or unreadable folder yields an empty or partial
  // list. Only regular files are named.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  }
  return names;
}

}  // namespace

std::string scheduledBackupName(std::string_view company_name, std::int64_t company_id, std::string_view stamp,
                                int sequence) {
  // backupFileName gives "Tavrello_<name>_<date>.tav"; the date is ours.
  std::string base = backupFileName(company_name, "");
  // Strips the 5 characters "_.tav" that the empty date leaves, giving "Tavrello_<name>".
  base.resize(base.size() - std::string_view("_.tav").size());
  std::string seq = std::to_string(sequence);
  // The sequence is padded to three digits, so 2 becomes "002" and sorts before "010".
  if (seq.size() < 3) seq.insert(0, 3 - seq.size(), '0');
  return base + companyMarker(company_id) + std::string(stamp) + "-" + seq + ".tav";
}

std::vector<std::string> backupsOfCompany(const std::vector<std::string>& names, std::int64_t company_id) {
  const std::string marker = companyMarker(company_id);
  std::vector<std::pair<std::string, std::string>> found;  // (stamp, name)
  for (const auto& name : names) {
    if (name.rfind("Tavrello_", 0) != 0 || name.size() < 4 || name.compare(name.size() - 4, 4, ".tav") != 0) continue;
    // The last occurrence of the marker is used, so marker-like text inside a company name does
    // not shift where the stamp is read from.
    const auto at = name.rfind(marker);
    if (at == std::string::npos) continue;
    found.emplace_back(name.substr(at + marker.size()), name);
  }
  // Pairs sort by the text after the marker, "<stamp>-<seq>.tav", so older stamps come first and,
  // within one second, lower sequences.
  std::sort(found.begin(), found.end());
  std::vector<std::string> ordered;
  for (auto& [stamp, name] : found) ordered.push_back(std::move(name));
  return ordered;
}

ScheduledBackups::ScheduledBackups(BackupService& backups, const DataPathService& paths, std::int64_t started_at)
    : backups_(backups), paths_(paths), started_at_(started_at) {}

std::filesystem::path ScheduledBackups::scheduleFile() const { return backups_.dataDir() / "backup_schedule.json"; }

ScheduledBackups::Schedule ScheduledBackups::schedule() const {
  Schedule schedule;
  // Until a run is recorded, the first one is due a period after the start,
  // not at once: a fresh install does not back up while it is being set up.
  schedule.last_run = started_at_;
  std::ifstream in(scheduleFile());
  // With no file the defaults stand: every 12 hours, the default folder, and the last run taken as
  // the server's start.
  if (!in) return schedule;
  // Bad JSON parses to a non-object without throwing, so a corrupt file falls back to the defaults
  // with a warning.
  const auto record = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!record.is_object()) {
    platform::logWarning("the backup schedule file is unreadable; using the default schedule");
    return schedule;
  }
  const auto hours = record.value("hours", schedule.hours);
  // An hours value outside kAllowedHours keeps the default of 12.
  if (std::find(kAllowedHours.begin(), kAllowedHours.end(), hours) != kAllowedHours.end()) schedule.hours = hours;
  schedule.folder = record.value("autoBackupPath", std::string());
  schedule.last_run = record.value("last_run", schedule.last_run);
  return schedule;
}

void ScheduledBackups::storeSchedule(const Schedule& schedule) const {
  const nlohmann::json record = {
      {"hours", schedule.hours}, {"autoBackupPath", schedule.folder}, {"last_run", schedule.last_run}};
  platform::replaceFileAtomically(scheduleFile(), record.dump(2) + "\n");
}

std::filesystem::path ScheduledBackups::folder() const {
  const auto chosen = schedule().folder;
  return chosen.empty() ? backups_.dataDir() / "backups" : std::filesystem::path(chosen);
}

void ScheduledBackups::setSchedule(int hours, const std::string& folder) {
  if (std::find(kAllowedHours.begin(), kAllowedHours.end(), hours) == kAllowedHours.end()) {
    refuseInput("The backup interval must be 0 (off), 2, 6, 12 or 24 hours.");
  }
  std::string checked;
  // The folder is checked before the lock is taken; an empty folder stays empty and so means
  // <data>/backups.
  if (!folder.empty()) checked = paths_.checkedWritableFolder(folder).string();
  std::lock_guard lock(mutex_);
  // last_run is carried over from the stored schedule. When no file exists yet, that is the start
  // time, and it is written out here.
  Schedule next = schedule();
  next.hours = hours;
  next.folder = checked;
  storeSchedule(next);
  platform::logInfo("backup schedule: every " + std::to_string(hours) + " hours" +
                    (checked.empty() ? "" : " into " + checked));
}

std::string ScheduledBackups::writeBackup(std::int64_t company_id, std::int64_t now,
                                          const std::filesystem::path& folder) {
  std::error_code ec;
  // A failure here is ignored; it surfaces when the copy into the folder fails.
  std::filesystem::create_directories(folder, ec);
  const auto names = fileNamesIn(folder);
  // Part files of this company are what an earlier crash left behind.
  const std::string marker = companyMarker(company_id);
  for (const auto& name : names) {
    // Hidden files of the form ".<name>.part" carrying this company's marker. The lock is held, so
    // no backup of this class is writing one now.
    if (name.front() == '.' && name.find(marker) != std::string::npos && name.ends_with(kPartSuffix)) {
      platform::removeFileQuietly(folder / name);
    }
  }

  const platform::ScratchFolder work(backups_.dataDir(), ".backup-");
  const auto archive = backups_.writeArchive(company_id, now, work);
  const std::string stamp = compactStamp(now);
  // Several backups within one second number on from the highest there, never
  // into a gap rotation left: a reused low number would sort as the oldest and
  // rotation would delete the backup just written.
  const std::string stamped = marker + stamp + "-";
  // Example: "..._c1_<stamp>-001.tav" and "-003.tav" already there gives first_free 4. atoi reads
  // the digits and stops at ".tav".
  int first_free = 1;
  for (const auto& name : names) {
    const auto at = name.find(stamped);
    if (at == std::string::npos || !name.ends_with(".tav")) continue;
    first_free = std::max(first_free, std::atoi(name.c_str() + at + stamped.size()) + 1);
  }
  std::string final_name;
  // Runs at least once because final_name starts empty, and keeps counting past any name that
  // already exists in the folder.
  for (int sequence = first_free; final_name.empty() || std::filesystem::exists(folder / final_name, ec);
       ++sequence) {
    final_name = scheduledBackupName(archive.company_name, company_id, stamp, sequence);
  }
  const auto part = folder / ("." + final_name + std::string(kPartSuffix));
  // The content is flushed before the rename, and the folder is synced after it, so the final name
  // only ever points at a complete file.
  platform::copyFileSynced(archive.path, part);
  pauseForCrashTest();
  std::filesystem::rename(part, folder / final_name);
  platform::syncPath(folder);

  const auto kept = backupsOfCompany(fileNamesIn(folder), company_id);
  // Deletes the oldest until kBackupsKept remain: with 16 backups, the first 2 are removed.
  for (std::size_t i = 0; i + kBackupsKept < kept.size(); ++i) platform::removeFileQuietly(folder / kept[i]);
  return final_name;
}

std::string ScheduledBackups::backupNow(std::int64_t company_id, std::int64_t now) {
  std::lock_guard lock(mutex_);
  const auto target = folder();
  try {
    return writeBackup(company_id, now, target);
  } catch (const UserError&) {
    throw;
  } catch (const std::exception& e) {
    platform::logError("backup of company " + std::to_string(company_id) + " failed: " + e.what());
    throw UserError(UserError::Kind::Unavailable,
                    "The backup could not be written to " + target.string() + ". Check the folder and the free space.");
  }
}

int ScheduledBackups::runIfDue(std::int64_t now) {
  std::lock_guard lock(mutex_);
  Schedule current = schedule();
  // Due when now reaches last_run + hours × 3600. Example: last_run 1000 at 12 hours is due from
  // 44200.
  if (current.hours == 0 || now < current.last_run + std::int64_t{current.hours} * 3600) return 0;
  const auto target = folder();
  int written = 0;
  // A failure for one company is logged, and the remaining companies are still backed up.
  for (const auto& file : store::findCompanyFiles(backups_.dataDir())) {
    try {
      const auto name = writeBackup(file.company_id, now, target);
      platform::logInfo("scheduled backup written: " + name);
      ++written;
    } catch (const std::exception& e) {
      platform::logError("scheduled backup of company " + std::to_string(file.company_id) + " failed: " + e.what());
    }
  }
  // last_run advances even when some or all backups failed, so a failing run waits a full period
  // rather than retrying on every tick.
  current.last_run = now;
  storeSchedule(current);
  return written;
}

}  // namespace tavrello::app
