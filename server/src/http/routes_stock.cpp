// Stock reports: the stock summary and one item's ledger.

#include "http/json_body.hpp"
#include "http/routes.hpp"

namespace tavrello::http {
namespace {

// hub_id arrives as a number or text ("ALL" for every hub).
std::string hubText(const nlohmann::json& body) {
  const auto found = body.find("hub_id");
  if (found == body.end() || found->is_null()) return "";
  if (found->is_number_integer()) return found->dump();
  if (found->is_string()) return found->get<std::string>();
  throw ApiError(400, "hub_id must be a hub's number, or ALL for every hub.");
}

app::StockRequest stockRequest(const RequestContext& request) {
  const JsonFields fields(request.body());
  return {fields.optionalText("from_date").value_or(""), fields.optionalText("to_date").value_or(""),
          hubText(request.body())};
}

// Post-dated vouchers that have fallen due count from their date.
void catchUp(app::Services& services, const RequestContext& request) {
  services.books.catchUpPostDated(*request.companyId());
}

}  // namespace

std::vector<Route> stockRoutes(app::Services& services) {
  return {
      // Body: company_id, from_date, to_date, hub_id (a hub, or "ALL").
      // data: a line per item; groups, categories and totals beside it.
      screenGated({"StockSummary"},
                  {"POST", "/api/reports/stock", CompanyFrom::Body, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     const auto wanted = stockRequest(request);
                     catchUp(services, request);
                     auto summary = services.stock.summary(*request.companyId(), wanted);
                     auto lines = std::move(summary["lines"]);
                     summary.erase("lines");
                     return ok(std::move(lines), "", std::move(summary));
                   }}),
      // Body: item_id, from_date, to_date, optional hub_id; the company is
      // the session's. data: the movements; the opening and closing beside it.
      screenGated({"StockSummary"},
                  {"POST", "/api/reports/item-ledger", CompanyFrom::Token, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     const JsonFields fields(request.body());
                     const auto item_id = fields.wholeNumber("item_id");
                     if (item_id <= 0) throw ApiError(400, "item_id must be a stock item's number.");
                     const auto wanted = stockRequest(request);
                     catchUp(services, request);
                     auto ledger = services.stock.itemLedger(*request.companyId(), item_id, wanted);
                     auto movements = std::move(ledger["movements"]);
                     ledger.erase("movements");
                     return ok(std::move(movements), "", std::move(ledger));
                   }}),
  };
}

}  // namespace tavrello::http
