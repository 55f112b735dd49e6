// The cash and bank book, the bank ledgers and the bank clearing dates.

#include "http/json_body.hpp"
#include "http/routes.hpp"

namespace tavrello::http {
namespace {

// The book and the reconciliation are offered with the registers.
const std::vector<std::string> kBankReaders = {"Registers", "CashBankBook", "BankReconciliation"};

// A true/false field; absent gives `fallback`.
bool flagOr(const JsonFields& fields, const char* name, bool fallback) {
  return fields.has(name) ? fields.flag(name) : fallback;
}

}  // namespace

std::vector<Route> bankingRoutes(app::Services& services) {
  return {
      // Body: company_id, ledger_id, from_date, to_date, is_brs,
      // show_reconciled. `data`: the book (and with is_brs its
      // reconciliation `statement`).
      screenGated(kBankReaders,
                  {"POST", "/api/reports/cash-bank-book", CompanyFrom::Body, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     const JsonFields fields(request.body());
                     const auto company_id = *request.companyId();
                     services.books.catchUpPostDated(company_id);
                     app::BookRequest book;
                     book.ledger_id = fields.wholeNumber("ledger_id");
                     book.from = fields.optionalText("from_date").value_or("");
                     book.to = fields.optionalText("to_date").value_or("");
                     book.is_brs = flagOr(fields, "is_brs", false);
                     book.show_reconciled = flagOr(fields, "show_reconciled", true);
                     return ok(services.cash_bank.book(company_id, book));
                   }}),

      // ?company_id=
      screenGated(kBankReaders,
                  {"GET", "/api/banking/ledgers", CompanyFrom::Query, Access::Token, BodyKind::None,
                   [&services](const RequestContext& request) {
                     return ok(services.cash_bank.bankLedgers(*request.companyId()));
                   }}),

      // Body: company_id, ledger_id, cleared_entries (each with voucher_id
      // and bank_date, empty to un-clear). All or nothing.
      screenGated(kBankReaders,
                  {"POST", "/api/banking/reconcile", CompanyFrom::Body, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     const JsonFields fields(request.body());
                     const auto& body = fields.object();
                     const auto entries = body.find("cleared_entries");
                     if (entries == body.end() || entries->is_null()) {
                       throw ApiError(400, "cleared_entries is required: the rows whose bank date changed.");
                     }
                     const auto changed = services.cash_bank.reconcile(*request.companyId(), *request.session(),
                                                                       fields.wholeNumber("ledger_id"), *entries);
                     return ok(nlohmann::json{{"updated", changed}},
                               std::to_string(changed) + " bank date" + (changed == 1 ? "" : "s") + " saved.");
                   }}),
  };
}

}  // namespace tavrello::http
