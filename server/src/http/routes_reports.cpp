// The dashboard, hubs, business alerts, day book and ledger statement.

#include "app/screen_rights.hpp"
#include "http/json_body.hpp"
#include "http/routes.hpp"
#include "platform/clock.hpp"

namespace tavrello::http {
namespace {

// The day book also numbers new vouchers on the entry screens, so users of
// those screens may read it, but only the numbers unless they were given
// the day book or the registers (which are built on it).
const std::vector<std::string> kDaybookReaders = {"DaybookReport", "Registers",         "Sales",
                                                  "Purchase",      "AccountingVoucher", "StockJournal"};

app::DaybookDetail daybookDetailFor(const app::Session& session) {
  const bool full = app::mayOpenScreen(session, "DaybookReport") || app::mayOpenScreen(session, "Registers");
  return full ? app::DaybookDetail::Full : app::DaybookDetail::NumbersOnly;
}

// Optional vouchers never count, and post-dated ones only from their date:
// one whose date has come since the last look is made regular before any
// report reads balances, so every report agrees with the ledger list.
Route countingDuePostDated(app::BooksService& books, Route route) {
  route.handler = [&books, handler = std::move(route.handler)](const RequestContext& request) {
    if (const auto company_id = request.companyId()) books.catchUpPostDated(*company_id);
    return handler(request);
  };
  return route;
}

// The ledger statement's range: from_date/to_date, else from/to.
std::string rangeEnd(const JsonFields& fields, const char* name, const char* alias) {
  auto value = fields.optionalText(name).value_or("");
  if (value.empty()) value = fields.optionalText(alias).value_or("");
  return value;
}

}  // namespace

std::vector<Route> reportRoutes(app::Services& services) {
  auto& books = services.books;
  return {
      // ?company_id=&from=&to=&hub_id= (hub_id "ALL" or absent: every hub).
      countingDuePostDated(books,
                           {"GET", "/api/dashboard/summary", CompanyFrom::Query, Access::Token, BodyKind::None,
                            [&services](const RequestContext& request) {
                              return ok(services.dashboard.summary(*request.companyId(), request.query("from"),
                                                                   request.query("to"), request.query("hub_id")));
                            }}),

      countingDuePostDated(books,
                           {"GET", "/api/smart/business-alerts", CompanyFrom::Query, Access::Token, BodyKind::None,
                            [&services](const RequestContext& request) {
                              return ok(services.alerts.alerts(*request.companyId(), platform::localDateToday()));
                            }}),

      {"GET", "/api/hubs/all/:company_id", CompanyFrom::LastSegment, Access::Token, BodyKind::None,
       [&services](const RequestContext& request) { return ok(services.hubs.list(*request.companyId())); }},
      // The hub screen sends no company_id: the token's company then.
      screenGated({"LedgerMaster"},
                  {"POST", "/api/hubs", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     const auto hub = services.hubs.create(*request.companyId(), *request.session(), request.body());
                     return ok(hub, "Hub '" + hub["hub_name"].get<std::string>() + "' created.");
                   }}),
      screenGated({"LedgerMaster"},
                  {"PUT", "/api/hubs/:hub_id", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     const auto id = positiveIdFromText(request.pathParam("hub_id"));
                     if (!id) throw ApiError(400, "The hub id must be a positive whole number.");
                     const auto hub =
                         services.hubs.update(*request.companyId(), *request.session(), *id, request.body());
                     return ok(hub, "Hub '" + hub["hub_name"].get<std::string>() + "' updated.");
                   }}),

      // ?company_id=&from=&to=&hub_id=&t= (t only defeats caches). The
      // entries and the range's figures are top-level keys, as the screens
      // read them; `data` carries the figures too.
      screenGated(kDaybookReaders,
                  countingDuePostDated(books,
                                       {"GET", "/api/reports/daybook", CompanyFrom::Query, Access::Token,
                                        BodyKind::None, [&services](const RequestContext& request) {
                                          auto book = services.daybook.daybook(
                                              *request.companyId(), request.query("from"), request.query("to"),
                                              request.query("hub_id"), daybookDetailFor(*request.session()));
                                          nlohmann::json extra = book.totals;
                                          extra["entries"] = std::move(book.entries);
                                          return ok(book.totals, "", std::move(extra));
                                        }})),

      // {company_id, ledger_id (or null), party_name, from_date, to_date}.
      // The menu offers the statement to every user, so it has no gate.
      countingDuePostDated(books,
                           {"POST", "/api/reports/ledger", CompanyFrom::Body, Access::Token, BodyKind::Json,
                            [&services](const RequestContext& request) {
                              const JsonFields fields(request.body());
                              auto statement = services.ledger_statement.statement(
                                  *request.companyId(), fields.optionalWholeNumber("ledger_id"),
                                  fields.optionalText("party_name").value_or(""),
                                  rangeEnd(fields, "from_date", "from"), rangeEnd(fields, "to_date", "to"));
                              return ok(std::move(statement.lines), "", std::move(statement.summary));
                            }}),
  };
}

}  // namespace tavrello::http
