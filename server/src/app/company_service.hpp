#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/settings_service.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Creating, altering, reading and deleting companies.
class CompanyService {
 public:
  CompanyService(std::filesystem::path data_dir, store::CompanyDatabases& databases, SettingsService& settings)
      : data_dir_(std::move(data_dir)), databases_(databases), settings_(settings) {}

  struct Created {
    std::int64_t company_id = 0;
    std::string recovery_pin;  // shown once, stored only as a hash
  };

  // Checks the profile record and the first Admin's login, then builds the
  // whole company file (profile, default books, settings, the Admin) under
  // a temporary name in the data folder and links it into place under the
  // next free id only once complete: a failure leaves no company behind.
  // Throws UserError.
  Created create(const nlohmann::json& record, std::int64_t now);

  // Replaces the profile's fields. Throws UserError.
  void update(std::int64_t company_id, const nlohmann::json& record);

  // The profile record (no PIN hash, no passwords). Throws UserError.
  nlohmann::json profile(std::int64_t company_id);

  // Keeps a consistent copy in <data>/deleted/Company_{id}-{stamp}.db, then
  // removes the company's file. Returns the copy's path. Throws UserError.
  std::filesystem::path remove(std::int64_t company_id, std::int64_t now);

 private:
  std::filesystem::path data_dir_;
  store::CompanyDatabases& databases_;
  SettingsService& settings_;
};

}  // namespace tavrello::app
