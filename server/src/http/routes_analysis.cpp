// Stock aging, batch expiry, the store register, the item-wise sales
// register with its corrections, and the comparative MIS.

#include "http/json_body.hpp"
#include "http/routes.hpp"
#include "platform/clock.hpp"

namespace tavrello::http {
namespace {

// hub_id arrives as a number or text ("ALL" for every hub).
std::string hubOf(const nlohmann::json& body) {
  // An absent or null hub_id gives an empty string. An integer is turned into its decimal text, so
  // 7 and "7" give the same "7". A string such as "ALL" passes through unchanged. Any other JSON
  // type, such as 2.5 or an array, is refused with 400.
  const auto found = body.find("hub_id");
  if (found == body.end() || found->is_null()) return "";
  if (found->is_number_integer()) return found->dump();
  if (found->is_string()) return found->get<std::string>();
  throw ApiError(400, "hub_id must be a hub's number, or ALL for every hub.");
}

// day_limits: three whole numbers, e.g. [30, 60, 90].
std::optional<std::array<int, 3>> dayLimitsOf(const nlohmann::json& body) {
  // An absent or null day_limits gives nullopt, which leaves the aging request without limits of
  // its own.
  const auto found = body.find("day_limits");
  if (found == body.end() || found->is_null()) return std::nullopt;
  // refuse throws and never returns, so each call to it below ends the parse at once.
  const auto refuse = [] { throw ApiError(400, "day_limits must be three whole numbers of days, such as [30, 60, 90]."); };
  // A value that is not an array, or an array whose size is not 3 (such as [30, 60]), is refused
  // before any indexing. This keeps (*found)[i] in range for i from 0 to 2.
  if (!found->is_array() || found->size() != 3) refuse();
  std::array<int, 3> limits{};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& value = (*found)[i];
    // The range is checked on the 64-bit value before get<int>, so an integer above 36500, or a
    // negative one, is refused rather than narrowed.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 36500) {
      limits[i] = value.get<int>();
    } else if (value.is_string() && !value.get<std::string>().empty() &&
               value.get<std::string>().size() <= 5 &&
               value.get<std::string>().find_first_not_of("0123456789") == std::string::npos) {
      // Only 1 to 5 plain digits get here, with no sign or spaces, so stoi cannot throw or
      // overflow. For example, "90" gives 90.
      limits[i] = std::stoi(value.get<std::string>());
    } else {
      // Anything else is refused, for example -5, 2.5, "", "30d" or true.
      refuse();
    }
  }
  return limits;
}

// An absent year gives nullopt. A present one must be a whole number from 2000 to 2099, and the
// 400 names the field, so a from_year of 1999 is refused as "from_year must be a year…".
std::optional<int> yearOf(const JsonFields& fields, const char* name) {
  const auto year = fields.optionalWholeNumber(name);
  if (!year) return std::nullopt;
  if (*year < 2000 || *year > 2099) throw ApiError(400, std::string(name) + " must be a year from 2000 to 2099.");
  return static_cast<int>(*year);
}

// Post-dated vouchers that have fallen due count from their date.
void catchUp(app::Services& services, const RequestContext& request) {
  // Dereferences companyId, so it is only called from handlers whose route takes the company from
  // the body.
  services.books.catchUpPostDated(*request.companyId());
}

}  // namespace

// Every handler captures services by reference, so the Services object must outlive the returned
// routes.
std::vector<Route> analysisRoutes(app::Services& services) {
  return {
      // Body: company_id, valuation_method ("FIFO"/"LIFO"; else the setting),
      // day_limits [a, b, c], as_on_date, hub_id. data: a line per item.
      screenGated({"StockAgingReport", "StockSummary"},
                  {"POST", "/api/reports/stock-aging", CompanyFrom::Body, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     // An absent text field becomes the empty string, and the aging service
                     // decides what that means.
                     const JsonFields fields(request.body());
                     // Brace initialisation fills AgingRequest by field order: method, hub, as-on
                     // date, then limits.
                     app::AgingRequest wanted{fields.optionalText("valuation_method").value_or(""),
                                              hubOf(request.body()), fields.optionalText("as_on_date").value_or(""),
                                              dayLimitsOf(request.body())};
                     // Runs after every field has been parsed, so a malformed body is refused with
                     // 400 before the post-dated catch-up changes anything.
                     catchUp(services, request);
                     auto aging = services.stock_analysis.aging(*request.companyId(), wanted);
                     // The lines are moved out and erased, so the lines become data and the
                     // remaining keys of the aging answer go to ok's third argument.
                     auto lines = std::move(aging["lines"]);
                     aging.erase("lines");
                     return ok(std::move(lines), "", std::move(aging));
                   }}),
      // Body: company_id. data: the batches with stock on hand.
      screenGated({"ExpiryReport", "StockSummary"},
                  {"POST", "/api/reports/expiry", CompanyFrom::Body, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     catchUp(services, request);
                     // Expiry is judged against today's local date; the body gives no date.
                     return ok(services.stock_analysis.expiry(*request.companyId(), platform::localDateToday()));
                   }}),
      // Body: company_id, from_date, to_date. data: a line per store item.
      screenGated({"StoreReport", "StockSummary"},
                  {"POST", "/api/reports/store-register", CompanyFrom::Body, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     const JsonFields fields(request.body());
                     // Runs before the register so that post-dated vouchers that have fallen due
                     // are counted.
                     catchUp(services, request);
                     return ok(services.stock_analysis.storeRegister(
                         *request.companyId(), {fields.optionalText("from_date").value_or(""),
                                                fields.optionalText("to_date").value_or("")}));
                   }}),
      // Body: company_id, from_date, to_date. data: a row per goods line.
      screenGated({"ItemWiseSalesReport", "Registers"},
                  {"POST", "/api/reports/item-wise-sales", CompanyFrom::Body, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     // Unlike the stock and MIS routes, this route runs no post-dated catch-up
                     // before reading.
                     const JsonFields fields(request.body());
                     return ok(services.item_sales.lines(*request.companyId(),
                                                         fields.optionalText("from_date").value_or(""),
                                                         fields.optionalText("to_date").value_or("")));
                   }}),
      // Body: company_id, original_invoice_number, and the edited row
      // (unique_id, line_no, date, bill_no, qty, rate, discount).
      screenGated({"ItemWiseSalesReport", "Registers"},
                  {"PUT", "/api/reports/update-sale-item", CompanyFrom::Body, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     // The whole body goes to the service together with the session. The result
                     // supplies the saved voucher number and unique id.
                     const auto saved =
                         services.item_sales.correct(*request.companyId(), *request.session(), request.body());
                     // The message names the voucher number that was saved.
                     return ok(nlohmann::json{{"vch_no", saved.vch_no}, {"unique_id", saved.unique_id}},
                               "✅ Invoice No. " + saved.vch_no + " updated successfully!");
                   }}),
      // Body: company_id, optional from_year / to_year (start years).
      screenGated({"ComparativeMIS", "FinalAccounts"},
                  {"POST", "/api/reports/comparative-mis", CompanyFrom::Body, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     const JsonFields fields(request.body());
                     // Both years are checked before the catch-up, so a bad year is refused
                     // without touching the books. Either year may be nullopt.
                     const auto from_year = yearOf(fields, "from_year");
                     const auto to_year = yearOf(fields, "to_year");
                     catchUp(services, request);
                     auto answer = services.mis.compare(*request.companyId(), from_year, to_year);
                     // Same split as the aging report: data is moved out, and the remaining keys
                     // go to the top level.
                     auto data = std::move(answer["data"]);
                     answer.erase("data");
                     return ok(std::move(data), "", std::move(answer));
                   }}),
  };
}

}  // namespace tavrello::http
