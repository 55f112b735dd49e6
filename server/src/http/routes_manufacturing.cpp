// Bills of materials, production vouchers and price lists.

#include "http/json_body.hpp"
#include "http/routes.hpp"

namespace tavrello::http {

std::vector<Route> manufacturingRoutes(app::Services& services) {
  return {
      // The recipe of a finished item: data = its lines; the version shown
      // and every version beside it. ?version=N shows an earlier one.
      {"GET", "/api/bom/:item_id", CompanyFrom::Token, Access::Token, BodyKind::None,
       [&services](const RequestContext& request) {
         const auto item = positiveIdFromText(request.pathParam("item_id"));
         if (!item) throw ApiError(404, "That item does not exist.");
         std::optional<std::int64_t> version;
         if (!request.query("version").empty()) {
           version = positiveIdFromText(request.query("version"));
           if (!version) throw ApiError(400, "version must be a recipe version's number.");
         }
         auto recipe = services.boms.recipe(*request.companyId(), *item, version);
         auto lines = std::move(recipe["lines"]);
         recipe.erase("lines");
         return ok(std::move(lines), "", std::move(recipe));
       }},
      {"POST", "/api/bom", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         return ok(nlohmann::json::object(), services.boms.save(*request.companyId(), *request.session(), request.body()));
       }},

      // A production run; answers like every voucher save.
      {"POST", "/api/vouchers/manufacturing", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const auto saved = services.production.save(*request.companyId(), *request.session(), request.body());
         const nlohmann::json answer = {
             {"vch_no", saved.vch_no}, {"unique_id", saved.unique_id}, {"voucher_id", saved.voucher_id}};
         return ok(answer,
                   "✅ Production saved: Manufacturing Journal No. " + saved.vch_no +
                       (saved.altered ? " updated." : " saved."),
                   {{"vch_no", saved.vch_no}, {"unique_id", saved.unique_id}});
       }},

      // Price levels and lists.
      {"GET", "/api/price-levels/:company_id", CompanyFrom::LastSegment, Access::Token, BodyKind::None,
       [&services](const RequestContext& request) { return ok(services.price_lists.levels(*request.companyId())); }},
      // data = the rows; applicable_date beside it. ?date= picks the list
      // in force on that day (today by default).
      {"GET", "/api/price-list/:level", CompanyFrom::Token, Access::Token, BodyKind::None,
       [&services](const RequestContext& request) {
         auto list = services.price_lists.list(*request.companyId(), request.pathParam("level"), request.query("date"));
         auto rows = std::move(list["rows"]);
         list.erase("rows");
         return ok(std::move(rows), "", std::move(list));
       }},
      {"POST", "/api/price-list/save", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         return ok(nlohmann::json::object(),
                   services.price_lists.save(*request.companyId(), *request.session(), request.body()));
       }},
  };
}

}  // namespace tavrello::http
