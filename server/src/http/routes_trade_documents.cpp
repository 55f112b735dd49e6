// Orders (sales and purchase) and estimates (quotations and proforma
// invoices): save, alter, delete, list, print, and the pending orders the
// invoice entry draws from.

#include <string>

#include "http/json_body.hpp"
#include "http/reference_routes.hpp"
#include "http/routes.hpp"

namespace tavrello::http {
namespace {

using app::TradeKind;

// The calls of one family under `base` ("/api/orders").
void addFamilyRoutes(std::vector<Route>& routes, app::Services& services, TradeKind kind, const std::string& base,
                     const std::string& single_path) {
  // A new document: the same save as the PUT alteration below, but with empty strings where that
  // call passes the path reference and the type query.
  routes.push_back({"POST", base, CompanyFrom::Body, Access::Token, BodyKind::Json,
                    [&services, kind](const RequestContext& request) {
                      const auto saved = services.trade_documents.save(kind, *request.companyId(), *request.session(),
                                                                       request.body(), "", "");
                      // doc_no is sent in the data and at the top level; with type_name
                      // "Quotation" and doc_no "7" the message reads "✅ Quotation No. 7 saved
                      // successfully!".
                      return ok(nlohmann::json{{"doc_no", saved.doc_no}},
                                "✅ " + saved.type_name + " No. " + saved.doc_no + " saved successfully!",
                                {{"doc_no", saved.doc_no}});
                    }});
  // The company comes from the last path segment, so /api/orders/all/3 lists company 3's orders.
  routes.push_back({"GET", base + "/all/:company_id", CompanyFrom::LastSegment, Access::Token, BodyKind::None,
                    [&services, kind](const RequestContext& request) {
                      return ok(services.trade_documents.list(kind, *request.companyId()));
                    }});
  // Alteration: the reference comes from the path, the type from ?type= and the company from the
  // body.
  addReferenceRoutes(
      routes, "PUT", base, CompanyFrom::Body,
      [&services, kind](const RequestContext& request, const std::string& reference) {
        const auto saved = services.trade_documents.save(kind, *request.companyId(), *request.session(),
                                                         request.body(), reference, request.query("type"));
        return ok(nlohmann::json{{"doc_no", saved.doc_no}},
                  "✅ " + saved.type_name + " No. " + saved.doc_no + " updated successfully!", {{"doc_no", saved.doc_no}});
      },
      BodyKind::Json);
  // Deleting answers an empty object and uses the text the service returns as the message; the
  // company is the token's.
  addReferenceRoutes(routes, "DELETE", base, CompanyFrom::Token,
                     [&services, kind](const RequestContext& request, const std::string& reference) {
                       return ok(nlohmann::json::object(),
                                 services.trade_documents.remove(kind, *request.companyId(), *request.session(),
                                                                 reference, request.query("type")));
                     });
  addReferenceRoutes(routes, "GET", base + "/print", CompanyFrom::Token,
                     [&services, kind](const RequestContext& request, const std::string& reference) {
                       const auto print = services.trade_documents.printData(kind, *request.companyId(), reference,
                                                                             request.query("type"));
                       // The print data is sent both as the data and at the top level.
                       return ok(print, "", print);
                     });
  // Only estimates pass a path here, so /api/estimates/single serves one record while orders have
  // no such call.
  if (!single_path.empty()) {
    addReferenceRoutes(routes, "GET", base + single_path, CompanyFrom::Token,
                       [&services, kind](const RequestContext& request, const std::string& reference) {
                         auto print = services.trade_documents.printData(kind, *request.companyId(), reference,
                                                                         request.query("type"));
                         // The print data's invoice object becomes the record and its items are
                         // nested inside it, giving one object instead of two.
                         auto record = std::move(print["invoice"]);
                         record["items"] = std::move(print["items"]);
                         return ok(record);
                       });
  }
}

}  // namespace

std::vector<Route> tradeDocumentRoutes(app::Services& services) {
  std::vector<Route> routes;
  // Both families get the same save, list, alter, delete and print calls; apart from kind and
  // base, they differ only in the single-record call.
  addFamilyRoutes(routes, services, TradeKind::Order, "/api/orders", "");
  addFamilyRoutes(routes, services, TradeKind::Estimate, "/api/estimates", "/single");
  // Closing gives up an order's open quantity; reopening offers it again.
  // The number comes last in the path, as for print, since it may hold
  // slashes.
  addReferenceRoutes(
      routes, "POST", "/api/orders/close", CompanyFrom::BodyOrToken,
      [&services](const RequestContext& request, const std::string& reference) {
        // One call both closes and reopens: the body's closed flag picks which, and the flag is
        // echoed back in the data.
        const bool closed = JsonFields(request.body()).flag("closed");
        return ok(nlohmann::json{{"closed", closed}},
                  services.trade_documents.setOrderClosed(*request.companyId(), *request.session(), reference,
                                                          request.query("type"), closed));
      },
      BodyKind::Json);
  // The party's orders with quantity still open, for the invoice entry.
  routes.push_back({"GET", "/api/orders/pending/:order_type/:ledger_id", CompanyFrom::Token, Access::Token,
                    BodyKind::None, [&services](const RequestContext& request) {
                      // Order type and ledger id are passed on as the path's text, unparsed here.
                      return ok(services.trade_documents.pendingOrders(
                          *request.companyId(), request.pathParam("order_type"), request.pathParam("ledger_id")));
                    }});
  return routes;
}

}  // namespace tavrello::http
