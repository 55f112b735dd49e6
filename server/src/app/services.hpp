#pragma once

#include <filesystem>
#include <memory>

#include "app/company_access.hpp"
#include "app/company_directory.hpp"
#include "app/session_tokens.hpp"
#include "platform/installation.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Everything the request handlers work with, built once at start.
struct Services {
  std::filesystem::path data_dir;
  platform::Bytes secrets_key;  // encrypts stored secrets; never leaves the process
  SessionTokens tokens;
  CompanyDirectory companies;
  store::CompanyDatabases databases;
  std::unique_ptr<CompanyAccessPolicy> company_access;

  Services(const std::filesystem::path& dir, platform::Installation installation)
      : data_dir(dir),
        secrets_key(std::move(installation.secrets_key)),
        tokens(std::move(installation.token_key)),
        companies(dir),
        databases(dir),
        company_access(std::make_unique<SameCompanyOnly>()) {}
};

}  // namespace tavrello::app
