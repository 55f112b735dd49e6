#pragma once

#include <cstdint>
#include <memory>

#include "store/company_database.hpp"

namespace tavrello::app {

// The company's database for a request. Throws UserError: NotFound when
// there is no such company, Unavailable when its file cannot be opened
// (the reason goes to the log).
std::shared_ptr<store::CompanyDatabase> openCompany(store::CompanyDatabases& databases, std::int64_t company_id);

}  // namespace tavrello::app
