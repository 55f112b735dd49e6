// Company files: the list the login page shows.

#include "http/routes.hpp"

namespace tavrello::http {

std::vector<Route> companyRoutes(app::Services& services) {
  return {
      {"GET", "/api/companies", CompanyFrom::None, Access::Public, BodyKind::None,
       [&services](const RequestContext&) {
         nlohmann::json list = nlohmann::json::array();
         for (const auto& company : services.companies.list()) {
           list.push_back({{"company_id", company.company_id}, {"company_name", company.company_name}});
         }
         return ok(list);
       }},
  };
}

}  // namespace tavrello::http
