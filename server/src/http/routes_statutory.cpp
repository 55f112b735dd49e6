// The statutory registers: MSME dues, TDS and TCS, provisional vouchers.

#include "http/json_body.hpp"
#include "http/routes.hpp"
#include "platform/clock.hpp"

namespace tavrello::http {

std::vector<Route> statutoryRoutes(app::Services& services) {
  return {
      // ?company_id=&as_on= (as_on empty: today). `data`: the overdue bills
      // of micro and small suppliers; top-level `medium`,
      // `without_references`, `as_on`.
      screenGated({"MsmeReport", "OutstandingReport", "Registers"},
                  {"GET", "/api/reports/msme-overdue", CompanyFrom::Query, Access::Token, BodyKind::None,
                   [&services](const RequestContext& request) {
                     const auto company_id = *request.companyId();
                     services.books.catchUpPostDated(company_id);
                     auto report = services.msme_overdue.report(company_id, request.query("as_on"),
                                                                platform::localDateToday());
                     auto bills = std::move(report["bills"]);
                     report.erase("bills");
                     return ok(std::move(bills), "", std::move(report));
                   }}),

      // Body: company_id, from_date, to_date. `tds`, `tcs` and their totals
      // top-level, as the screen reads them; `data` holds all of it too.
      screenGated({"TdsReports"},
                  {"POST", "/api/reports/tds-tcs", CompanyFrom::Body, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     const JsonFields fields(request.body());
                     const auto company_id = *request.companyId();
                     services.books.catchUpPostDated(company_id);
                     auto registers = services.tax_at_source.registers(
                         company_id, fields.optionalText("from_date").value_or(""),
                         fields.optionalText("to_date").value_or(""));
                     auto top = registers;
                     return ok(std::move(registers), "", std::move(top));
                   }}),

      // Body: company_id, from_date, to_date. `data`: the vouchers.
      screenGated({"ProvisionalVouchers", "Registers"},
                  {"POST", "/api/reports/provisional", CompanyFrom::Body, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     const JsonFields fields(request.body());
                     const auto company_id = *request.companyId();
                     // A post-dated voucher whose day has come is regular, not provisional.
                     services.books.catchUpPostDated(company_id);
                     return ok(services.provisional.list(company_id, fields.optionalText("from_date").value_or(""),
                                                         fields.optionalText("to_date").value_or("")));
                   }}),
  };
}

}  // namespace tavrello::http
