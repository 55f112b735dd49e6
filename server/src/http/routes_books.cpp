// Numbering of new vouchers.

#include "http/json_body.hpp"
#include "http/routes.hpp"
#include "platform/clock.hpp"

namespace tavrello::http {

// Holds a single route, which answers the next voucher number.
std::vector<Route> bookRoutes(app::Services& services) {
  return {
      // ?vch_type=&company_id=&date= (documents) or &from_date= (stock and
      // delivery screens); the same rule answers both.
      {"GET", "/api/vouchers/next-number", CompanyFrom::Query, Access::Token, BodyKind::None,
       [&services](const RequestContext& request) {
         // A missing or empty vch_type is refused before any lookup.
         const auto type = request.query("vch_type");
         if (type.empty()) throw ApiError(400, "Say which voucher type (vch_type) to number.");
         // The date is chosen in this order: date first, then from_date, then today's local date.
         // For example, ?vch_type=X&from_date=D numbers for D.
         std::string date = request.query("date");
         if (date.empty()) date = request.query("from_date");
         if (date.empty()) date = platform::localDateToday();
         // The result carries both the number and whether numbering is automatic.
         const auto next = services.books.nextNumber(*request.companyId(), type, date);
         const nlohmann::json answer = {{"next_vch_no", next.vch_no}, {"isAuto", next.is_auto}};
         // The same object is sent as data and as top-level fields, so callers that read either
         // place find next_vch_no and isAuto.
         return ok(answer, "", answer);
       }},
  };
}

// The handlers capture smart by reference, so services.smart must outlive the routes.
std::vector<Route> smartRoutes(app::Services& services) {
  auto& smart = services.smart;
  return {
      // The screens send an AI key; these answers come from rules and
      // built-in tables, so the key is not used.
      {"POST", "/api/smart/guess-group", CompanyFrom::None, Access::Token, BodyKind::Json,
       [&smart](const RequestContext& request) {
         const JsonFields fields(request.body());
         // A missing ledgerName is passed as the empty string.
         const auto guess = smart.guessGroup(fields.optionalText("ledgerName").value_or(""));
         // group, parent_group and primary_type are also copied from the guess to the top level of
         // the answer.
         return ok(guess, "Group suggested from the words of the name.",
                   {{"group", guess["group"]}, {"parent_group", guess["parent_group"]},
                    {"primary_type", guess["primary_type"]}});
       }},
      {"POST", "/api/smart/find-hsn", CompanyFrom::None, Access::Token, BodyKind::Json,
       [&smart](const RequestContext& request) {
         const JsonFields fields(request.body());
         return ok(smart.findHsn(fields.optionalText("item_name").value_or("")),
                   "Found in the built-in HSN table; please confirm the code and rate.");
       }},
      {"GET", "/api/gstin/:gstin", CompanyFrom::None, Access::Token, BodyKind::None,
       [&smart](const RequestContext& request) {
         // The path parameter is passed unchanged.
         return ok(smart.gstinDetails(request.pathParam("gstin")),
                   "GSTIN checked: valid. State and PAN are read from it; the registered name and address need "
                   "a GST portal lookup, which is not set up.");
       }},
  };
}

}  // namespace tavrello::http
