// Invoices and the calls every voucher shares: save, load, print, cancel, delete.

#include <string>

#include "http/json_body.hpp"
#include "http/reference_routes.hpp"
#include "http/routes.hpp"

namespace tavrello::http {
namespace {

// The load and print calls of some screens name no company: the token's
// company is meant. One that names another company is refused rather than
// answered from the wrong books.
std::int64_t tokenCompany(const RequestContext& request) {
  const auto company = *request.companyId();
  if (request.hasQuery("company_id") && !request.query("company_id").empty()) {
    const auto asked = positiveIdFromText(request.query("company_id"));
    if (!asked || *asked != company) {
      throw ApiError(403, "This session belongs to another company. Log in to that company to open its vouchers.");
    }
  }
  return company;
}

// The answer of a save: the number and reference, at the top level as the
// screens read them, and the message they show.
Reply savedAnswer(const app::SavedInvoice& saved, const nlohmann::json& body, const std::string& fallback_type) {
  std::string type = fallback_type;
  if (body.is_object() && body.contains("vch_type") && body["vch_type"].is_string() &&
      !body["vch_type"].get<std::string>().empty()) {
    type = body["vch_type"].get<std::string>();
  }
  const nlohmann::json answer = {{"vch_no", saved.vch_no}, {"unique_id", saved.unique_id}, {"voucher_id", saved.voucher_id}};
  return ok(answer, "✅ " + type + " No. " + saved.vch_no + (saved.altered ? " updated" : " saved") + " successfully!",
            {{"vch_no", saved.vch_no}, {"unique_id", saved.unique_id}});
}

}  // namespace

std::vector<Route> voucherRoutes(app::Services& services) {
  std::vector<Route> routes = {
      // Sales, purchase, credit and debit notes, rejections: a new document
      // or, with edit_vch_no, the alteration of a saved one.
      {"POST", "/api/vouchers/sales", CompanyFrom::Body, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const auto saved = services.invoices.save(*request.companyId(), *request.session(), request.body());
         const std::string type = request.body().value("vch_type", std::string("Voucher"));
         const nlohmann::json answer = {
             {"vch_no", saved.vch_no}, {"unique_id", saved.unique_id}, {"voucher_id", saved.voucher_id}};
         return ok(answer,
                   "✅ " + type + " No. " + saved.vch_no + (saved.altered ? " updated" : " saved") + " successfully!" +
                       (saved.credit_warning.empty() ? "" : "\n" + saved.credit_warning),
                   {{"vch_no", saved.vch_no}, {"unique_id", saved.unique_id}, {"credit_warning", saved.credit_warning}});
       }},

      // Inventory vouchers: stock journal, challans, physical stock. Each
      // answers like an invoice save.
      {"POST", "/api/vouchers/stock-journal", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         return savedAnswer(services.stock_vouchers.saveStockJournal(*request.companyId(), *request.session(),
                                                                     request.body()),
                            request.body(), "Stock Journal");
       }},
      {"POST", "/api/vouchers/challan", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         return savedAnswer(
             services.stock_vouchers.saveChallan(*request.companyId(), *request.session(), request.body()),
             request.body(), "Challan");
       }},
      // The body names no company: the token's is meant.
      {"POST", "/api/vouchers/physical-stock", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         return savedAnswer(
             services.stock_vouchers.savePhysicalStock(*request.companyId(), *request.session(), request.body()),
             request.body(), "Physical Stock");
       }},

      // The party's challans an invoice of the type can still bill.
      {"GET", "/api/challans/unbilled/:invoice_type/:ledger_id", CompanyFrom::Token, Access::Token, BodyKind::None,
       [&services](const RequestContext& request) {
         return ok(services.stock_vouchers.unbilledChallans(*request.companyId(), request.pathParam("invoice_type"),
                                                            request.pathParam("ledger_id")));
       }},

      // {vch_no: reference, vch_type, company_id}.
      {"POST", "/api/vouchers/cancel", CompanyFrom::Body, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const JsonFields fields(request.body());
         const auto reference = fields.text("vch_no");
         const auto type = fields.optionalText("vch_type").value_or("");
         return ok(nlohmann::json::object(), services.vouchers.cancel(*request.companyId(), *request.session(), reference, type));
       }},

      // The rate a new invoice line starts from.
      {"POST", "/api/smart/get-item-rate", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const auto rate = services.invoices.itemRate(*request.companyId(), request.body());
         return ok(rate, "", {{"rate", rate["rate"]}, {"discount", rate["discount"]}, {"source", rate["source"]}});
       }},
  };

  addReferenceRoutes(routes, "GET", "/api/vouchers", CompanyFrom::Token,
                     [&services](const RequestContext& request, const std::string& reference) {
                       return ok(services.vouchers.load(tokenCompany(request), reference, request.query("type")));
                     });
  addReferenceRoutes(routes, "GET", "/api/invoice/print", CompanyFrom::Token,
                     [&services](const RequestContext& request, const std::string& reference) {
                       const auto print =
                           services.vouchers.printData(tokenCompany(request), reference, request.query("type"));
                       return ok(print, "", print);
                     });
  addReferenceRoutes(routes, "DELETE", "/api/vouchers", CompanyFrom::Query,
                     [&services](const RequestContext& request, const std::string& reference) {
                       return ok(nlohmann::json::object(), services.vouchers.remove(*request.companyId(), *request.session(), reference,
                                                              request.query("type")));
                     });
  return routes;
}

}  // namespace tavrello::http
