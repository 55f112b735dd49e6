// The B2B inbox: e-invoices received from suppliers, posted as purchases.

#include "app/edit_rights.hpp"
#include "app/record_fields.hpp"
#include "http/json_body.hpp"
#include "http/routes.hpp"

namespace tavrello::http {
namespace {

// The screen names that gate every inbox route except inward.
const std::vector<std::string> kInboxUsers = {"B2BInbox", "Purchase"};

// A missing, non-numeric or non-positive id is refused with 400.
std::int64_t billIdOf(const RequestContext& request) {
  const auto id = positiveIdFromText(request.pathParam("id"));
  if (!id) throw ApiError(400, "The bill id must be a positive whole number.");
  return *id;
}

// A duplicate still answers ok, with the existing bill's id and duplicate true; only the message
// differs.
Reply receivedAnswer(const app::B2bInbox::Received& received) {
  const nlohmann::json data = {{"id", received.bill_id}, {"duplicate", received.duplicate}};
  if (received.duplicate) {
    return ok(data, "Bill " + received.invoice_no + " of " + received.supplier_name +
                        " is already in the inbox; it is kept once.");
  }
  return ok(data, "✅ Bill " + received.invoice_no + " of " + received.supplier_name + " is in the B2B inbox.");
}

// "Bearer <key>" of the Authorization header; empty without one.
std::string bearerKey(const RequestContext& request) {
  // The header must begin with exactly "Bearer ", case included, and have at least one character
  // after it. "Bearer " alone or "bearer x" gives the empty string.
  const auto header = request.header("Authorization");
  constexpr std::string_view kScheme = "Bearer ";
  if (header.size() <= kScheme.size() || header.compare(0, kScheme.size(), kScheme) != 0) return "";
  // Returns the rest of the header after the scheme, unchanged.
  return header.substr(kScheme.size());
}

}  // namespace

std::vector<Route> ediRoutes(app::Services& services) {
  // Built apart from the list so that its body limit can be set before the route is added.
  Route import_route = screenGated(
      kInboxUsers, {"POST", "/api/edi/import", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
                    [&services](const RequestContext& request) {
                      const JsonFields fields(request.body());
                      // Adding is checked before the content is read. Missing content is passed as
                      // the empty string, and the source is labelled "E-Invoice File".
                      app::requireEditRight(*request.session(), app::EditRight::Add);
                      return receivedAnswer(services.inbox.importText(
                          *request.companyId(), fields.optionalText("content").value_or(""), "E-Invoice File"));
                    }});
  // Allows a body up to twice kMaxEInvoiceBytes; the inward route allows one times.
  import_route.body_limit = 2 * app::kMaxEInvoiceBytes;

  // Another installation's bill: the exchange key stands in for a session,
  // so the guard lets the call through and the inbox checks the key. The
  // key is never logged nor echoed.
  Route inward_route{"POST", "/api/edi/inward", CompanyFrom::None, Access::Public, BodyKind::Json,
                     [&services](const RequestContext& request) {
                       // A request without a usable Authorization header still reaches receive,
                       // with an empty key. The sender header is passed as it arrives.
                       const auto received = services.inbox.receive(services.companies, bearerKey(request),
                                                                    request.body(), request.header("X-Tavrello-Sender"));
                       // An empty result means the key was not accepted, which gives 401.
                       if (!received) throw ApiError(401, "The exchange key is not accepted.");
                       return receivedAnswer(*received);
                     }};
  // Caps the inward body at one e-invoice.
  inward_route.body_limit = app::kMaxEInvoiceBytes;

  // The two routes built above are appended last, after the gated routes.
  return {
      // The pending bills of the token's company, asked for by its own
      // GSTIN. `data`: the bills; top-level `refused_files` and `folder`.
      screenGated(kInboxUsers, {"GET", "/api/edi/sync-inward/:gstin", CompanyFrom::Token, Access::Token,
                                BodyKind::None,
                                [&services](const RequestContext& request) {
                                  // The gstin in the path is passed with the token's company.
                                  auto inbox = services.inbox.pending(*request.companyId(), request.pathParam("gstin"));
                                  // The bills become data; refused_files and folder stay at the
                                  // top level.
                                  auto bills = std::move(inbox["bills"]);
                                  inbox.erase("bills");
                                  return ok(std::move(bills), "", std::move(inbox));
                                }}),
      screenGated(kInboxUsers, {"POST", "/api/edi/mark-cleared/:id", CompanyFrom::Token, Access::Token,
                                BodyKind::None,
                                [&services](const RequestContext& request) {
                                  // The Delete right is required before the bill is rejected.
                                  app::requireEditRight(*request.session(), app::EditRight::Delete);
                                  services.inbox.reject(*request.companyId(), *request.session(), billIdOf(request));
                                  return ok(nlohmann::json::object(), "Bill rejected and removed from the inbox.");
                                }}),
      // Body: hard_copy_received (true/false).
      screenGated(kInboxUsers, {"POST", "/api/edi/post/:id", CompanyFrom::Token, Access::Token, BodyKind::Json,
                                [&services](const RequestContext& request) {
                                  // hard_copy_received is read with flagField and handed to post.
                                  const bool hard_copy = app::flagField(request.body(), "hard_copy_received");
                                  // The posting result is returned as data.
                                  auto posted = services.inbox.post(*request.companyId(), *request.session(),
                                                                    billIdOf(request), hard_copy);
                                  return ok(std::move(posted), "✅ B2B Bill Successfully Saved to Purchase Register!");
                                }}),
      import_route,
      inward_route,
  };
}

}  // namespace tavrello::http
