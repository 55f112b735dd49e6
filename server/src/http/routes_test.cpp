// Calls for the API tests only; registered when TAVRELLO_TEST_ROUTES=1.

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "http/json_body.hpp"
#include "http/routes.hpp"

namespace tavrello::http {

std::vector<Route> testRoutes(app::Services& services) {
  const auto echoCompany = [](const RequestContext& request) {
    return ok({{"company_id", *request.companyId()}});
  };
  return {
      // An unexpected failure inside a handler; its text must never reach
      // the client.
      {"GET", "/api/test/throw", CompanyFrom::None, Access::Public, BodyKind::None,
       [](const RequestContext&) -> Reply { throw std::runtime_error("internal detail: stol at db.cpp:42"); }},

      // A request that is still running when a stop arrives. It leaves a
      // marker file first so the test knows the handler has started.
      {"GET", "/api/test/slow", CompanyFrom::None, Access::Public, BodyKind::None,
       [&services](const RequestContext&) {
         std::ofstream(services.data_dir / "slow-request-started") << "started\n";
         std::this_thread::sleep_for(std::chrono::seconds(1));
         return ok();
       }},

      // Typed reading of a JSON body.
      {"POST", "/api/test/echo", CompanyFrom::None, Access::Public, BodyKind::Json,
       [](const RequestContext& request) {
         const JsonFields fields(request.body());
         return ok({{"name", fields.text("name")},
                    {"count", fields.wholeNumber("count")},
                    {"amount_paise", fields.amount("amount").value},
                    {"active", fields.flag("active")}});
       }},

      // The company scope read from each place a route may declare.
      {"GET", "/api/test/company", CompanyFrom::Query, Access::Token, BodyKind::None, echoCompany},
      {"POST", "/api/test/company", CompanyFrom::Body, Access::Token, BodyKind::Json, echoCompany},
      {"GET", "/api/test/company/all/:company_id", CompanyFrom::LastSegment, Access::Token, BodyKind::None,
       echoCompany},

      // The backup timer's work at a moment the test chooses, instead of
      // waiting hours for it.
      {"POST", "/api/test/run-scheduled-backups", CompanyFrom::None, Access::Public, BodyKind::Json,
       [&services](const RequestContext& request) {
         const JsonFields fields(request.body());
         return ok({{"written", services.scheduled_backups.runIfDue(fields.wholeNumber("now"))}});
       }},

      // The other access classes.
      {"GET", "/api/test/admin", CompanyFrom::None, Access::Admin, BodyKind::None,
       [](const RequestContext&) { return ok(); }},
      {"GET", "/api/test/main-pc", CompanyFrom::None, Access::MainPcOnly, BodyKind::None,
       [](const RequestContext&) { return ok(); }},

      // A voucher straight into the books, before the entry screens'
      // calls exist: {voucher_type, vch_no, date, status?, postings:
      // [{ledger_id, amount}], movements: [{item_id, qty, value, hub_id?,
      // in_cost_pool?}], bill_refs?}.
      {"POST", "/api/test/post-voucher", CompanyFrom::Body, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const JsonFields fields(request.body());
         store::VoucherDraft voucher;
         const auto type = fields.text("voucher_type");
         voucher.vch_no = fields.text("vch_no");
         voucher.date = fields.text("date");
         voucher.status = fields.optionalText("status").value_or("normal");
         // The header fields the reports read: party, hub and narration.
         voucher.party_ledger_id = fields.optionalWholeNumber("party_ledger_id");
         voucher.hub_id = fields.optionalWholeNumber("hub_id");
         voucher.narration = fields.optionalText("narration").value_or("");
         const auto types = services.masters.voucherTypes(*request.companyId());
         for (const auto& record : types) {
           if (record["name"] == type) voucher.voucher_type_id = record["id"].get<std::int64_t>();
         }
         for (const auto& line : request.body().value("postings", nlohmann::json::array())) {
           const JsonFields posting(line);
           voucher.postings.push_back({posting.wholeNumber("ledger_id"), posting.amount("amount").value});
         }
         for (const auto& line : request.body().value("movements", nlohmann::json::array())) {
           const JsonFields movement(line);
           store::MovementLine stock;
           stock.item_id = movement.wholeNumber("item_id");
           stock.qty_milli = movement.wholeNumber("qty") * 1000;
           stock.value_paise = movement.amount("value").value;
           stock.hub_id = movement.optionalWholeNumber("hub_id").value_or(0);
           if (movement.has("in_cost_pool")) stock.in_cost_pool = movement.flag("in_cost_pool");
           voucher.movements.push_back(stock);
         }
         // Bill-wise references, signed like the party's posting:
         // [{ledger_id, ref_type, ref_no, amount}].
         for (const auto& line : request.body().value("bill_refs", nlohmann::json::array())) {
           const JsonFields ref(line);
           voucher.bill_refs.push_back({ref.wholeNumber("ledger_id"), ref.text("ref_type"), ref.text("ref_no"), "",
                                        ref.amount("amount").value});
         }
         return ok({{"voucher_id", services.books.postVoucher(*request.companyId(), std::move(voucher))}});
       }},
  };
}

}  // namespace tavrello::http
