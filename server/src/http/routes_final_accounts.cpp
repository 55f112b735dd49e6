// Final accounts: trial balance, trading and profit and loss, balance sheet, cash and fund flow.

#include "http/json_body.hpp"
#include "http/routes.hpp"

namespace tavrello::http {

std::vector<Route> finalAccountsRoutes(app::Services& services) {
  return {
      // Body: company_id, from_date, to_date, hub_id. The books keep one set
      // of ledger balances for the whole company (openings and day totals
      // are not split by hub), so the final accounts are always the whole
      // company's: a hub_id is accepted and the answer says "hub_scope":
      // "ALL" rather than show a balance sheet that cannot balance.
      {"POST", "/api/reports/final-accounts", CompanyFrom::Body, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const JsonFields fields(request.body());
         app::FinalAccountsRequest wanted;
         wanted.from_date = fields.optionalText("from_date").value_or("");
         wanted.to_date = fields.optionalText("to_date").value_or("");
         // Post-dated vouchers that have fallen due count from their date.
         services.books.catchUpPostDated(*request.companyId());
         const auto report = services.final_accounts.report(*request.companyId(), wanted);
         const bool one_hub = fields.has("hub_id") && request.body()["hub_id"] != "ALL";
         return ok(app::finalAccountsJson(report),
                   one_hub ? "Final accounts cover the whole company; the hub choice does not split them." : "");
       }},
  };
}

}  // namespace tavrello::http
