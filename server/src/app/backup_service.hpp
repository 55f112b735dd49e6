#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/file_ops.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Limits for a backup being restored; a real company file stays far below
// them, a hostile archive does not.
struct BackupLimits {
  std::uint64_t max_database_bytes = 2ull * 1024 * 1024 * 1024;  // uncompressed
  std::uint64_t max_manifest_bytes = 64 * 1024;
  // Zip bombs: a large entry that claims to be over this many times smaller
  // when compressed. Real company files compress 3-10 times.
  std::uint64_t max_compression_ratio = 100;
  std::uint64_t ratio_checked_above_bytes = 16ull * 1024 * 1024;
};

// ".tav" backups of one company (see docs/BACKUP.md): a zip with
// manifest.json and company.db, a consistent snapshot of the company file.
class BackupService {
 public:
  BackupService(std::filesystem::path data_dir, store::CompanyDatabases& databases, BackupLimits limits = {})
      : data_dir_(std::move(data_dir)), databases_(databases), limits_(limits) {}

  struct Export {
    std::string file_name;  // Tavrello_<name>_<date>.tav
    std::string bytes;
  };
  // Throws UserError.
  Export exportCompany(std::int64_t company_id, std::int64_t now);

  struct Archive {
    std::string company_name;
    std::filesystem::path path;  // inside the work folder
  };
  // Builds the company's backup archive inside `work`. Throws UserError.
  Archive writeArchive(std::int64_t company_id, std::int64_t now, const platform::ScratchFolder& work);

  const std::filesystem::path& dataDir() const { return data_dir_; }

  struct Restored {
    std::int64_t company_id = 0;
    std::string company_name;
  };
  // Checks the uploaded file completely in a work folder and restores it
  // under a new company id; an existing company is never replaced. Every
  // refusal leaves the data folder as it was. Throws UserError.
  Restored importBackup(const std::filesystem::path& upload);

 private:
  std::filesystem::path data_dir_;
  store::CompanyDatabases& databases_;
  BackupLimits limits_;
};

// "Tavrello_Sharma_Traders_2026-04-01.tav": the name reduced to letters,
// digits, '-' and '_', so it is safe in any file system and header.
std::string backupFileName(std::string_view company_name, std::string_view date);

}  // namespace tavrello::app
