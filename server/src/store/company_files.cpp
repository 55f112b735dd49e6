/*
 * Maps company ids to file names in the data folder and back, lists the company files present, and
 * reads a file's schema version and company_info without changing it. The name parser accepts only
 * the form companyFilePath writes, so parsing a built name gives back its id.
 */
#include "store/company_files.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "store/company_schema.hpp"
#include "store/sqlite.hpp"

namespace tavrello::store {

std::filesystem::path companyFilePath(const std::filesystem::path& data_dir, std::int64_t company_id) {
  if (company_id <= 0) throw std::invalid_argument("company ids are positive");
  return data_dir / ("Company_" + std::to_string(company_id) + ".db");
}

std::optional<std::int64_t> companyIdFromFileName(std::string_view file_name) {
  constexpr std::string_view prefix = "Company_";
  constexpr std::string_view suffix = ".db";
  if (!file_name.starts_with(prefix) || !file_name.ends_with(suffix)) return std::nullopt;
  const std::string_view digits = file_name.substr(prefix.size(), file_name.size() - prefix.size() - suffix.size());
  // Example: Company_012.db and Company_0.db fail the leading-zero test, and Company_+5.db fails
  // the digit test. from_chars still rejects ids beyond the int64 range.
  if (digits.empty() || digits.front() == '0') return std::nullopt;
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::int64_t id = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return id;
}

std::vector<CompanyFile> findCompanyFiles(const std::filesystem::path& data_dir) {
  std::vector<CompanyFile> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(data_dir, ec)) {
    // Directories, and entries whose type cannot be read, are skipped.
    if (!entry.is_regular_file(ec)) continue;
    if (auto id = companyIdFromFileName(entry.path().filename().string())) files.push_back({*id, entry.path()});
  }
  // Directory iteration order is unspecified, so the list is sorted by id.
  std::sort(files.begin(), files.end(), [](const CompanyFile& a, const CompanyFile& b) { return a.company_id < b.company_id; });
  return files;
}

CompanyFileSummary inspectCompanyFile(const std::filesystem::path& path) {
  Database db = Database::open(path, OpenMode::ReadOnly);
  CompanyFileSummary summary;
  summary.schema_version = schemaVersion(db);
  const int known = static_cast<int>(companyMigrations().size());
  // Version 0 means the file has no migration table. A version above the number of known
  // migrations means a newer program wrote it, and the file is refused before its info is read.
  if (summary.schema_version == 0) throw StoreError("not a company file (no schema_migrations table)", 0);
  if (summary.schema_version > known) throw SchemaTooNewError(summary.schema_version, known);
  summary.info = readAllCompanyInfo(db);
  if (const auto name = summary.info.find(std::string(kCompanyNameKey)); name != summary.info.end()) {
    summary.company_name = name->second;
  }
  return summary;
}

}  // namespace tavrello::store
