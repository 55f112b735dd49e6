#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "domain/calendar.hpp"

namespace tavrello::app {

// The companies of the data folder, as the login page lists them.
class CompanyDirectory {
 public:
  explicit CompanyDirectory(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

  // One record per Company_{id}.db that is a company database, by id:
  // company_id, company_name, company_type, books_begin_from,
  // financial_year, total_years, and the public profile fields state,
  // country and gstin. Files that are not company databases (damaged,
  // foreign, from a newer program) are left out and logged, so one bad file
  // cannot hide the others. `today` decides the financial year shown.
  nlohmann::json list(const domain::Date& today) const;

 private:
  std::filesystem::path data_dir_;
};

}  // namespace tavrello::app
