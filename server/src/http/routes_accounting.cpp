// Accounting vouchers (receipts, payments, contra, journals, notes) and bill-wise references.

#include "http/json_body.hpp"
#include "http/routes.hpp"

namespace tavrello::http {
namespace {

constexpr int kMaxReferenceSegments = 6;

nlohmann::json savedJson(const app::SavedAccountingVoucher& saved) {
  return {{"voucher_id", saved.voucher_id},
          {"unique_id", "VCH-" + std::to_string(saved.voucher_id)},
          {"vch_no", saved.vch_no},
          {"vch_type", saved.vch_type},
          {"status", saved.status}};
}

// Optional and post-dated vouchers are kept out of the books; the answer
// says so, since the screen shows only the word Saved.
std::string savedMessage(const app::SavedAccountingVoucher& saved, const char* verb) {
  std::string message = saved.vch_type + " " + (saved.vch_no.empty() ? "" : "No. " + saved.vch_no + " ") + verb;
  if (saved.status == "optional") message += " as optional: it does not count in the books until it is made regular";
  if (saved.status == "post-dated") message += " as post-dated: it counts in the books from its date";
  return message + ".";
}

}  // namespace

std::vector<Route> accountingVoucherRoutes(app::Services& services) {
  auto& accounting = services.accounting;
  std::vector<Route> routes = {
      {"POST", "/api/voucher/universal", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&accounting](const RequestContext& request) {
         const auto saved = accounting.create(*request.companyId(), *request.session(), request.body());
         return ok(savedJson(saved), savedMessage(saved, "saved"));
       }},
      {"GET", "/api/ledgers/pending-bills/:ledger_id", CompanyFrom::Token, Access::Token, BodyKind::None,
       [&accounting](const RequestContext& request) {
         const auto ledger_id = positiveIdFromText(request.pathParam("ledger_id"));
         if (!ledger_id) throw ApiError(400, "Name the ledger by its id.");
         return ok(accounting.pendingBills(*request.companyId(), *ledger_id));
       }},
  };
  // The voucher by "VCH-{id}" or by its number within the body's type.
  // Numbers may hold slashes ("RCT/007/25-26"), which arrive decoded as
  // further path segments: one route per length, joined back.
  for (int segments = 1; segments <= kMaxReferenceSegments; ++segments) {
    std::string pattern = "/api/vouchers/universal";
    for (int i = 1; i <= segments; ++i) pattern += "/:s" + std::to_string(i);
    routes.push_back({"PUT", pattern, CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
                      [&accounting, segments](const RequestContext& request) {
                        std::string reference;
                        for (int i = 1; i <= segments; ++i) {
                          reference += (i > 1 ? "/" : "") + request.pathParam("s" + std::to_string(i));
                        }
                        const auto saved = accounting.alter(*request.companyId(), *request.session(), reference,
                                                            request.body());
                        return ok(savedJson(saved), savedMessage(saved, "updated"));
                      }});
  }
  return routes;
}

}  // namespace tavrello::http
