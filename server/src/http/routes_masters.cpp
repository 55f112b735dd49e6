// Ledger groups, ledgers, item groups, items and voucher types.

#include "http/json_body.hpp"
#include "http/routes.hpp"

namespace tavrello::http {
namespace {

// The record id in a path such as /api/ledgers/{id}.
std::int64_t recordId(const RequestContext& request, std::string_view what) {
  // An id that is missing, non-numeric or not positive gives 404 with the record kind, for example
  // "This ledger was not found." for /api/ledgers/abc.
  const auto id = positiveIdFromText(request.pathParam("id"));
  if (!id) throw ApiError(404, "This " + std::string(what) + " was not found.");
  return *id;
}

}  // namespace

// Handlers capture masters (and services, where needed) by reference, so Services must outlive the
// routes.
std::vector<Route> masterRoutes(app::Services& services) {
  auto& masters = services.masters;
  return {
      // Ledger groups.
      {"GET", "/api/ledger-groups/:company_id", CompanyFrom::LastSegment, Access::Token, BodyKind::None,
       [&masters](const RequestContext& request) { return ok(masters.ledgerGroups(*request.companyId())); }},
      {"POST", "/api/ledger-groups", CompanyFrom::Body, Access::Token, BodyKind::Json,
       [&masters](const RequestContext& request) {
         // The whole body goes to the service. The answer carries no id.
         masters.createLedgerGroup(*request.companyId(), *request.session(), request.body());
         return ok(nlohmann::json::object(), "✅ Ledger group created.");
       }},

      // Ledgers.
      {"GET", "/api/ledgers/all/:company_id", CompanyFrom::LastSegment, Access::Token, BodyKind::None,
       [&services, &masters](const RequestContext& request) {
         // Live balances: post-dated vouchers that have fallen due count.
         services.books.catchUpPostDated(*request.companyId());
         // Runs after the catch-up above, so the balances include post-dated vouchers that have
         // fallen due.
         return ok(masters.ledgers(*request.companyId()));
       }},
      {"POST", "/api/ledgers", CompanyFrom::Body, Access::Token, BodyKind::Json,
       [&masters](const RequestContext& request) {
         // The new ledger's id is returned as ledger_id.
         const auto id = masters.createLedger(*request.companyId(), *request.session(), request.body());
         return ok({{"ledger_id", id}}, "✅ Ledger created.");
       }},
      {"PUT", "/api/ledgers/:id", CompanyFrom::Body, Access::Token, BodyKind::Json,
       [&masters](const RequestContext& request) {
         // The company comes from the body and the record from the path. A bad path id gives 404
         // before the update runs.
         masters.updateLedger(*request.companyId(), *request.session(), recordId(request, "ledger"), request.body());
         return ok(nlohmann::json::object(), "✅ Ledger updated.");
       }},
      {"DELETE", "/api/ledgers/:id", CompanyFrom::Query, Access::Token, BodyKind::None,
       [&masters](const RequestContext& request) {
         // A DELETE carries no body, so the company is read from the query string.
         masters.deleteLedger(*request.companyId(), *request.session(), recordId(request, "ledger"));
         return ok(nlohmann::json::object(), "🗑️ Ledger deleted.");
       }},

      // Item groups.
      {"GET", "/api/item-groups/:company_id", CompanyFrom::LastSegment, Access::Token, BodyKind::None,
       [&masters](const RequestContext& request) { return ok(masters.itemGroups(*request.companyId())); }},
      {"POST", "/api/item-groups", CompanyFrom::Body, Access::Token, BodyKind::Json,
       [&masters](const RequestContext& request) {
         // As with ledger groups, creation returns no id.
         masters.createItemGroup(*request.companyId(), *request.session(), request.body());
         return ok(nlohmann::json::object(), "✅ Stock group created.");
       }},

      // Items.
      {"GET", "/api/items/all/:company_id", CompanyFrom::LastSegment, Access::Token, BodyKind::None,
       [&masters](const RequestContext& request) { return ok(masters.items(*request.companyId())); }},
      {"POST", "/api/items", CompanyFrom::Body, Access::Token, BodyKind::Json,
       [&masters](const RequestContext& request) {
         // The new item's id is returned as item_id.
         const auto id = masters.createItem(*request.companyId(), *request.session(), request.body());
         return ok({{"item_id", id}}, "✅ Stock item created.");
       }},
      {"PUT", "/api/items/:id", CompanyFrom::Body, Access::Token, BodyKind::Json,
       [&masters](const RequestContext& request) {
         // Same split as for ledgers: the company from the body, the id from the path.
         masters.updateItem(*request.companyId(), *request.session(), recordId(request, "stock item"), request.body());
         return ok(nlohmann::json::object(), "✅ Stock item updated.");
       }},
      {"DELETE", "/api/items/:id", CompanyFrom::Query, Access::Token, BodyKind::None,
       [&masters](const RequestContext& request) {
         // The company is taken from the query, as in the ledger delete.
         masters.deleteItem(*request.companyId(), *request.session(), recordId(request, "stock item"));
         return ok(nlohmann::json::object(), "🗑️ Stock item deleted.");
       }},

      // Voucher types. The screen's delete sends no company id: the
      // token's company is meant.
      {"GET", "/api/voucher-types/all/:company_id", CompanyFrom::LastSegment, Access::Token, BodyKind::None,
       [&masters](const RequestContext& request) { return ok(masters.voucherTypes(*request.companyId())); }},
      {"POST", "/api/voucher-types", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&masters](const RequestContext& request) {
         // The company comes from the body when given, or else from the token. The id is returned
         // as id.
         const auto id = masters.createVoucherType(*request.companyId(), *request.session(), request.body());
         return ok({{"id", id}}, "✅ Voucher type created.");
       }},
      {"PUT", "/api/voucher-types/:id", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&masters](const RequestContext& request) {
         // Same company rule as creation. The path id is validated first.
         masters.updateVoucherType(*request.companyId(), *request.session(), recordId(request, "voucher type"),
                                   request.body());
         return ok(nlohmann::json::object(), "✅ Voucher type updated.");
       }},
      {"DELETE", "/api/voucher-types/:id", CompanyFrom::Token, Access::Token, BodyKind::None,
       [&masters](const RequestContext& request) {
         // The company comes only from the token, so any company id in the query is not read.
         masters.deleteVoucherType(*request.companyId(), *request.session(), recordId(request, "voucher type"));
         return ok(nlohmann::json::object(), "🗑️ Voucher type deleted.");
       }},
  };
}

}  // namespace tavrello::http
