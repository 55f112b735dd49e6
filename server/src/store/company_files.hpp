#pragma once

#include <cstdint>
#include <map>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrello::store {

// Each company's books are one file, Company_{id}.db, in the data folder.
// The path is built from the integer alone, so no text from a request can
// steer it elsewhere.
std::filesystem::path companyFilePath(const std::filesystem::path& data_dir, std::int64_t company_id);

// The id in a name of exactly the form "Company_{id}.db" (id positive, no
// leading zeros, no sign), else absent.
std::optional<std::int64_t> companyIdFromFileName(std::string_view file_name);

struct CompanyFile {
  std::int64_t company_id;
  std::filesystem::path path;
};

// Regular files of the data folder named like company files, by id.
std::vector<CompanyFile> findCompanyFiles(const std::filesystem::path& data_dir);

struct CompanyFileSummary {
  int schema_version = 0;
  std::string company_name;  // empty when the file has none yet
  std::map<std::string, std::string> info;  // every company_info entry
};

// Reads a company file without changing it (read-only, no migration).
// Throws StoreError when the file is not a company database: not SQLite at
// all, no migration table, or written by a newer program.
CompanyFileSummary inspectCompanyFile(const std::filesystem::path& path);

}  // namespace tavrello::store
