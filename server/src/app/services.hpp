#pragma once

#include <filesystem>
#include <memory>

#include "app/company_access.hpp"
#include "app/company_directory.hpp"
#include "app/session_tokens.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Everything the request handlers work with, built once at start.
struct Services {
  std::filesystem::path data_dir;
  SessionTokens tokens;
  CompanyDirectory companies;
  store::CompanyDatabases databases;
  std::unique_ptr<CompanyAccessPolicy> company_access;

  Services(std::filesystem::path dir, platform::Bytes token_key)
      : data_dir(dir),
        tokens(std::move(token_key)),
        companies(dir),
        databases(dir),
        company_access(std::make_unique<SameCompanyOnly>()) {}
};

}  // namespace tavrello::app
