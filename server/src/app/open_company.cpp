/*
 * Opens a company's database for one request and turns both failures into UserError for the
 * screen. A StoreError while opening is logged with its reason and answered as Unavailable; a null
 * result is answered as NotFound.
 */
#include "app/open_company.hpp"

#include "app/user_error.hpp"
#include "platform/log.hpp"

namespace tavrello::app {

std::shared_ptr<store::CompanyDatabase> openCompany(store::CompanyDatabases& databases, std::int64_t company_id) {
  std::shared_ptr<store::CompanyDatabase> company;
  try {
    company = databases.open(company_id);
  } catch (const store::StoreError& e) {
    platform::logError("company " + std::to_string(company_id) + " cannot be opened: " + e.what());
    throw UserError(UserError::Kind::Unavailable, "This company's data file cannot be opened.");
  }
  if (!company) throw UserError(UserError::Kind::NotFound, "This company was not found.");
  return company;
}

}  // namespace tavrello::app
