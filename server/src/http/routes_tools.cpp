// The floating tools over every screen: the books assistant, the restock
// prediction and bug reports. The company is always the session token's:
// a company_id in the body is ignored, so no question reaches another
// company's books.

#include "domain/calendar.hpp"
#include "http/json_body.hpp"
#include "http/routes.hpp"
#include "platform/clock.hpp"

namespace tavrello::http {
namespace {

// The longest question accepted, counted by std::string::size in bytes: exactly 1000 bytes passes
// and 1001 is refused, so text in multibyte characters reaches the cap sooner than its visible
// length suggests.
constexpr std::size_t kLongestQuestion = 1000;

// The local date from the clock, parsed as an ISO date; text that does not parse becomes a 500
// rather than a guessed date reaching the assistant or the restock plan.
domain::Date today() {
  const auto date = domain::parseIsoDate(platform::localDateToday());
  if (!date) throw ApiError(500, "The computer's date could not be read.");
  return *date;
}

}  // namespace

std::vector<Route> toolRoutes(app::Services& services) {
  return {
      {"POST", "/api/smart/ask-vizor", CompanyFrom::Token, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const JsonFields fields(request.body());
         const std::string question = fields.optionalText("question").value_or("");
         // A missing question becomes "", and both "" and a question of only spaces, tabs or line
         // breaks give npos here, so each is refused before the assistant is asked.
         if (question.find_first_not_of(" \t\r\n") == std::string::npos) {
           throw ApiError(400, "Type a question about your books.");
         }
         if (question.size() > kLongestQuestion) throw ApiError(400, "Keep the question under 1000 characters.");
         auto answer = services.assistant.ask(*request.companyId(), *request.session(), question, today());
         // The answer text is copied out before answer is moved into the reply, so it can also be
         // sent at the top level.
         const std::string text = answer["answer"];
         return ok(std::move(answer), "", {{"answer", text}});
       }},
      screenGated({"StockSummary"},
                  {"POST", "/api/smart/inventory-predictor", CompanyFrom::Token, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     auto plan = services.restock.plan(*request.companyId(), today());
                     // Three parts of the plan are copied to the top level before the plan itself
                     // is moved into the data.
                     nlohmann::json top = {{"raw_data", plan["raw_data"]},
                                           {"grouped_orders", plan["grouped_orders"]},
                                           {"total_estimated_cost", plan["total_estimated_cost"]}};
                     return ok(std::move(plan), "", std::move(top));
                   }}),
      {"POST", "/api/system/report-bug", CompanyFrom::Token, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const JsonFields fields(request.body());
         app::BugReport report;
         report.company_name = fields.optionalText("company_name").value_or("");
         report.screen_name = fields.optionalText("screen_name").value_or("");
         report.user_role = fields.optionalText("user_role").value_or("");
         report.message = fields.optionalText("message").value_or("");
         // The report is filed under the token's company with the current Unix seconds; its id and
         // mailed flag go in the data, and its message becomes the reply's message.
         const auto filed =
             services.bug_reports.file(*request.companyId(), *request.session(), report, platform::unixSecondsNow());
         return ok({{"id", filed.id}, {"mailed", filed.mailed}}, filed.message);
       }},
      // The support console's list of what users reported.
      {"GET", "/api/system/bug-reports", CompanyFrom::Token, Access::Admin, BodyKind::None,
       [&services](const RequestContext& request) { return ok(services.bug_reports.list(*request.companyId())); }},
  };
}

}  // namespace tavrello::http
