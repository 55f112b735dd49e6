#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrello::app {

struct CompanySummary {
  std::int64_t company_id;
  std::string company_name;
};

// The companies of the data folder, as the login page lists them.
class CompanyDirectory {
 public:
  explicit CompanyDirectory(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

  // Every Company_{id}.db that is a company database, by id. Files that are
  // not (damaged, foreign, from a newer program) are left out and logged,
  // so one bad file cannot hide the others.
  std::vector<CompanySummary> list() const;

 private:
  std::filesystem::path data_dir_;
};

}  // namespace tavrello::app
