/*
 * Packs one company's database into a zip archive (.tav) with a JSON manifest, and unpacks such an
 * archive into a new company. Export snapshots the live file into a scratch folder, records the
 * company name, schema version, size and SHA-256 in the manifest, then zips both entries. Import
 * checks the entry names and count, encryption, size and compression limits, the manifest format
 * and version, the extracted database's hash and a store-level inspection. Only after all of these
 * does it upgrade and publish the file. Each refusal before publishing is a UserError Invalid
 * prefixed with ❌.
 */
#include "app/backup_service.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "app/open_company.hpp"
#include "app/user_error.hpp"
#include "platform/clock.hpp"
#include "platform/crypto.hpp"
#include "platform/file_ops.hpp"
#include "platform/log.hpp"
#include "platform/zip_archive.hpp"
#include "store/company_file_ops.hpp"
#include "store/company_files.hpp"
#include "store/company_schema.hpp"

#ifndef TAVRELLO_VERSION
// The version written into the manifest when the build does not define one.
#define TAVRELLO_VERSION "0.0.0"
#endif

namespace tavrello::app {
namespace {

constexpr std::string_view kFormat = "tavrello-backup";
constexpr int kFormatVersion = 1;
constexpr std::string_view kManifestName = "manifest.json";
constexpr std::string_view kDatabaseName = "company.db";

[[noreturn]] void refuseBackup(std::string_view message) {
  throw UserError(UserError::Kind::Invalid, "❌ " + std::string(message));
}

// Entry names come straight from the archive: anything that could point
// outside the work folder, or at another drive, is refused outright.
bool isUnsafeEntryName(std::string_view name) {
  // Refuses absolute paths, backslashes, drive colons and any "..", even inside a name such as
  // "a..b", as well as control characters.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find(':') != std::string_view::npos || name.find("..") != std::string_view::npos) {
    return true;
  }
  for (const unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

struct CheckedEntries {
  std::size_t manifest = 0;
  std::size_t database = 0;
};

CheckedEntries checkEntries(const platform::ZipReader& zip, const BackupLimits& limits) {
  const auto& entries = zip.entries();
  for (const auto& entry : entries) {
    if (isUnsafeEntryName(entry.name)) refuseBackup("The backup holds an unsafe file name and was refused.");
  }
  std::optional<std::size_t> manifest;
  std::optional<std::size_t> database;
  // Every entry must be one of the two expected names, each present once; a third entry or a
  // repeated name is refused.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool is_manifest = entries[i].name == kManifestName;
    if (!is_manifest && entries[i].name != kDatabaseName) {
      refuseBackup("This file is not a Tavrello backup: it holds unexpected contents.");
    }
    auto& slot = is_manifest ? manifest : database;
    if (slot) refuseBackup("This file is not a Tavrello backup: it holds unexpected contents.");
    slot = i;
  }
  if (!manifest || !database) refuseBackup("This file is not a Tavrello backup.");
  for (const auto index : {*manifest, *database}) {
    if (entries[index].encrypted) refuseBackup("Encrypted backups cannot be restored.");
  }
  const auto& db = entries[*database];
  // The ratio test applies only above the threshold, and a zero compressed size counts as a bomb.
  // The division is integer: a size of 100,000,000 over 1,000,000 compressed gives 100, which is
  // refused when it exceeds max_compression_ratio.
  const bool bomb = db.size > limits.ratio_checked_above_bytes &&
                    (db.compressed_size == 0 || db.size / db.compressed_size > limits.max_compression_ratio);
  if (entries[*manifest].size > limits.max_manifest_bytes || db.size > limits.max_database_bytes || bomb) {
    refuseBackup("The backup's contents are too large or suspiciously compressed, so it was refused.");
  }
  return {*manifest, *database};
}

nlohmann::json readManifest(const platform::ZipReader& zip, std::size_t index, const BackupLimits& limits) {
  std::string text;
  // The read is capped at max_manifest_bytes, and its pieces are appended in order.
  const bool read = zip.read(index, limits.max_manifest_bytes, [&](std::string_view piece) {
    text.append(piece);
    return true;
  });
  if (!read) refuseBackup("The backup is damaged.");
  // Parsing without exceptions yields a discarded value on bad JSON; that value is not an object,
  // so the check below refuses it.
  auto manifest = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  const auto text_of = [&](const char* key) {
    const auto found = manifest.is_object() ? manifest.find(key) : manifest.end();
    return found != manifest.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  if (!manifest.is_object() || text_of("format") != kFormat) refuseBackup("This file is not a Tavrello backup.");
  const auto version = manifest.find("format_version");
  // The version must be an integer of at least 1; a version above kFormatVersion gets the "newer
  // version" message instead.
  if (version == manifest.end() || !version->is_number_integer() || version->get<int>() < 1) {
    refuseBackup("This file is not a Tavrello backup.");
  }
  if (version->get<int>() > kFormatVersion) {
    refuseBackup("This backup was made by a newer version of Tavrello. Please update Tavrello first.");
  }
  const std::string sha = text_of("database_sha256");
  // Only 64 lowercase hex digits pass, so an uppercase digest is refused as damaged.
  if (sha.size() != 64 || sha.find_first_not_of("0123456789abcdef") != std::string::npos) {
    refuseBackup("The backup's manifest is damaged.");
  }
  return manifest;
}

// Unpacks the database, never more bytes than the archive declared (a
// lying size header does not buy room), hashing as it writes.
std::string extractDatabase(const platform::ZipReader& zip, std::size_t index, const std::filesystem::path& target) {
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  platform::Sha256 hash;
  // The cap is the entry's declared size, which checkEntries has already bounded. The callback
  // returns false once the stream fails, which stops the read.
  const bool read = zip.read(index, zip.entries()[index].size, [&](std::string_view piece) {
    hash.update(piece);
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    return static_cast<bool>(out);
  });
  // The file is closed before it is checked, so a failure while flushing also refuses the backup.
  out.close();
  if (!read || !out) refuseBackup("The backup is damaged.");
  return hash.hexDigest();
}

}  // namespace

std::string backupFileName(std::string_view company_name, std::string_view date) {
  std::string name;
  // Runs of other characters collapse to a single underscore, no leading underscore is added and
  // trailing ones are dropped: "A & B Co." becomes "A_B_Co".
  for (const unsigned char c : company_name) {
    const bool keep = std::isalnum(c) || c == '-' || c == '_';
    if (keep) {
      name += static_cast<char>(c);
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  if (name.empty()) name = "Company";
  return "Tavrello_" + name + "_" + std::string(date) + ".tav";
}

BackupService::Archive BackupService::writeArchive(std::int64_t company_id, std::int64_t now,
                                                   const platform::ScratchFolder& work) {
  const auto company = openCompany(databases_, company_id);
  const auto snapshot = work / std::string(kDatabaseName);
  // The manifest's name and schema are read from the snapshot rather than the live file, so they
  // describe the archived bytes.
  store::snapshotCompanyFile(company->path(), snapshot);
  const auto summary = store::inspectCompanyFile(snapshot);

  const nlohmann::json manifest = {
      {"format", kFormat},
      {"format_version", kFormatVersion},
      {"app_version", TAVRELLO_VERSION},
      {"company_id", company_id},
      {"company_name", summary.company_name},
      {"created", platform::utcTimestamp(now)},
      {"schema_version", summary.schema_version},
      {"database_size", std::filesystem::file_size(snapshot)},
      {"database_sha256", platform::sha256OfFile(snapshot)},
  };
  const auto archive = work / "backup.tav";
  platform::writeZip(archive, {{std::string(kManifestName), std::nullopt, manifest.dump(2) + "\n"},
                               {std::string(kDatabaseName), snapshot, ""}});
  return {summary.company_name, archive};
}

BackupService::Export BackupService::exportCompany(std::int64_t company_id, std::int64_t now) {
  // The scratch folder sits under data_dir, and the archive is read into memory before it goes out
  // of scope. The file name uses today's local date, not `now`.
  const platform::ScratchFolder work(data_dir_, ".export-");
  const auto archive = writeArchive(company_id, now, work);
  std::ifstream in(archive.path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return {backupFileName(archive.company_name, platform::localDateToday()), std::move(bytes).str()};
}

BackupService::Restored BackupService::importBackup(const std::filesystem::path& upload) {
  const auto zip = platform::ZipReader::open(upload);
  if (!zip) refuseBackup("This file is not a Tavrello backup.");
  const auto [manifest_index, database_index] = checkEntries(*zip, limits_);
  const auto manifest = readManifest(*zip, manifest_index, limits_);

  const platform::ScratchFolder work(data_dir_, ".restoring-");
  const auto database = work / std::string(kDatabaseName);
  // The hash is computed over the bytes actually written and compared with the manifest's digest.
  if (extractDatabase(*zip, database_index, database) != manifest["database_sha256"].get<std::string>()) {
    refuseBackup("The backup is damaged: its checksum does not match.");
  }

  store::ForeignDatabase found;
  // Only StoreError is turned into a refusal, after being logged; any other exception passes
  // through.
  try {
    found = store::inspectForeignDatabase(database);
  } catch (const store::StoreError& e) {
    platform::logWarning(std::string("backup refused, its database cannot be read: ") + e.what());
    refuseBackup("The backup's database is damaged.");
  }
  if (!found.intact) refuseBackup("The backup's database is damaged.");
  const int known = static_cast<int>(store::companyMigrations().size());
  // A schema newer than the number of known migrations cannot be upgraded here.
  if (found.schema_version > known) {
    refuseBackup("This backup was made by a newer version of Tavrello. Please update Tavrello first.");
  }
  if (!found.has_company) refuseBackup("This file is not a Tavrello company backup.");

  // The upgrade runs only after every check has passed; publishing gives the restored company a
  // new id.
  store::upgradeRestoredFile(database);
  const std::int64_t id = store::publishCompanyFile(data_dir_, database);
  platform::logInfo("backup restored as company " + std::to_string(id));
  return {id, found.company_name};
}

}  // namespace tavrello::app
