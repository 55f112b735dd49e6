// Companies: the list the login page shows, creation and alteration of the
// profile, and deletion.

#include "domain/calendar.hpp"
#include "http/routes.hpp"
#include "platform/clock.hpp"

namespace tavrello::http {

std::vector<Route> companyRoutes(app::Services& services) {
  return {
      {"GET", "/api/companies", CompanyFrom::None, Access::Public, BodyKind::None,
       [&services](const RequestContext&) {
         const auto today = domain::parseIsoDate(platform::localDateToday()).value_or(domain::Date{2000, 1, 1});
         return ok(services.companies.list(today));
       }},

      // Without company_id: a new company. The login page creates the first
      // one before anybody can log in, so creation is open to the main PC
      // itself; from another PC only an Admin may create companies. With
      // company_id: that company's Admin alters its profile.
      {"POST", "/api/company", CompanyFrom::OptionalBody, Access::MainPcOnly, BodyKind::Json,
       [&services](const RequestContext& request) {
         const auto now = platform::unixSecondsNow();
         if (const auto id = request.companyId()) {
           services.company.update(*id, request.body());
           return ok({{"company_id", *id}}, "Company details saved.");
         }
         const auto created = services.company.create(request.body(), now);
         return ok({{"company_id", created.company_id}},
                   "Company created. Your recovery PIN is " + created.recovery_pin +
                       " \u2014 note it down; it is shown only once. You need it to reset a forgotten password.");
       },
       kJsonBodyLimit, Access::Admin},

      {"GET", "/api/company/:company_id", CompanyFrom::LastSegment, Access::Token, BodyKind::None,
       [&services](const RequestContext& request) { return ok(services.company.profile(*request.companyId())); }},

      {"DELETE", "/api/company/:company_id", CompanyFrom::LastSegment, Access::Admin, BodyKind::None,
       [&services](const RequestContext& request) {
         const auto copy = services.company.remove(*request.companyId(), platform::unixSecondsNow());
         return ok({{"company_id", *request.companyId()}, {"copy", copy.string()}},
                   "Company deleted. A copy of its data was kept at " + copy.string() + ".");
       }},
  };
}

}  // namespace tavrello::http
