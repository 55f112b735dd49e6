// Outstanding bills with their interest, and the group statement.

#include "http/json_body.hpp"
#include "http/routes.hpp"
#include "platform/clock.hpp"

namespace tavrello::http {
namespace {

// hub_id arrives as a hub's number, its text, "ALL" or not at all.
std::string hubText(const JsonFields& fields) {
  if (!fields.has("hub_id")) return "";
  const auto& value = fields.object()["hub_id"];
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (value.is_string()) return value.get<std::string>();
  throw ApiError(400, "hub_id must be a hub's number, or ALL for every hub.");
}

// The outstanding and interest screens are offered with the registers.
const std::vector<std::string> kOutstandingReaders = {"Registers", "OutstandingReport", "InterestCalculation"};

}  // namespace

std::vector<Route> outstandingRoutes(app::Services& services) {
  return {
      // ?company_id=&from=&to=&hub_id=. `data`: one record per party with
      // its bills; top-level `as_on` and `interest_basis`.
      screenGated(kOutstandingReaders,
                  {"GET", "/api/reports/outstanding", CompanyFrom::Query, Access::Token, BodyKind::None,
                   [&services](const RequestContext& request) {
                     const auto company_id = *request.companyId();
                     // Post-dated vouchers that have fallen due count from their date.
                     services.books.catchUpPostDated(company_id);
                     auto report = services.outstanding.report(company_id, request.query("from"),
                                                               request.query("to"), request.query("hub_id"),
                                                               platform::localDateToday());
                     auto parties = std::move(report["parties"]);
                     report.erase("parties");
                     return ok(std::move(parties), "", std::move(report));
                   }}),

      // Body: company_id, group_name, from_date, to_date, hub_id. Offered to
      // every user, like the ledger statement it opens.
      {"POST", "/api/reports/group-statement", CompanyFrom::Body, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const JsonFields fields(request.body());
         const auto company_id = *request.companyId();
         services.books.catchUpPostDated(company_id);
         auto statement = services.group_statement.statement(
             company_id, fields.optionalText("group_name").value_or(""),
             fields.optionalText("from_date").value_or(""), fields.optionalText("to_date").value_or(""),
             hubText(fields));
         auto totals = statement["totals"];
         return ok(std::move(totals), "", std::move(statement));
       }},
  };
}

}  // namespace tavrello::http
