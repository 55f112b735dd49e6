// GST returns and their portal files.

#include "http/json_body.hpp"
#include "http/routes.hpp"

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

}  // namespace

std::vector<Route> gstRoutes(app::Services& services) {
  return {
      // Body: company_id, from_date, to_date, hub_id (optional).
      // The e-way bill report reads the outward documents (`gstr1`, with
      // their stored e-way bills) from the top level of the same answer.
      screenGated({"GstReports", "EwayBillReport"},
                  {"POST", "/api/reports/gst", CompanyFrom::Body, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     const JsonFields fields(request.body());
                     const auto company_id = *request.companyId();
                     // Post-dated vouchers that have fallen due count from their date.
                     services.books.catchUpPostDated(company_id);
                     auto report = services.gst_returns.report(company_id, fields.optionalText("from_date").value_or(""),
                                                               fields.optionalText("to_date").value_or(""),
                                                               hubText(fields));
                     nlohmann::json top = {{"gstr1", report["gstr1"]}};
                     return ok(std::move(report), "", std::move(top));
                   }}),

      // Body: from_date, to_date, type (GSTR1, IFF, GSTR3B, GSTR9), hub_id
      // (optional); the company is the session's. On success the answer is
      // the portal's file itself, not the envelope: the user saves it and
      // uploads it to the portal as it is. Refusals are the usual envelope.
      screenGated({"GstReports"},
                  {"POST", "/api/reports/gst/json", CompanyFrom::Token, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     const JsonFields fields(request.body());
                     const auto company_id = *request.companyId();
                     services.books.catchUpPostDated(company_id);
                     auto file = services.gst_returns.returnFile(
                         company_id, fields.optionalText("type").value_or(""),
                         fields.optionalText("from_date").value_or(""), fields.optionalText("to_date").value_or(""),
                         hubText(fields));
                     Reply reply;
                     reply.content_type = "application/json; charset=utf-8";
                     reply.body = std::move(file.body);
                     reply.headers.emplace_back("Content-Disposition",
                                                "attachment; filename=\"" + file.file_name + "\"");
                     return reply;
                   }}),
  };
}

}  // namespace tavrello::http
