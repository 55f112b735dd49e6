// The bill scanner and the bank statement scanner: documents read offline,
// and the reviewed results saved through the voucher paths.

#include "http/routes.hpp"

namespace tavrello::http {
namespace {

// A photo or PDF of a bill, a statement export: the readers refuse more
// than 20 MB themselves; the transfer stops a little above that.
constexpr std::size_t kScanUploadLimit = 24u * 1024 * 1024;

}  // namespace

std::vector<Route> scanningRoutes(app::Services& services) {
  return {
      // Multipart: billImage (JPEG, PNG or PDF). `parsedData`: the bill as
      // read, each field found/guessed/missing, with the cross-checks.
      screenGated({"AiScanner"},
                  {"POST", "/api/smart/scan-bill", CompanyFrom::Token, Access::Token, BodyKind::Upload,
                   [&services](const RequestContext& request) {
                     const auto bill = services.bill_scanner.scan(*request.companyId(), request.uploadedFile());
                     return ok(bill, "", {{"parsedData", bill}});
                   },
                   kScanUploadLimit, Access::Admin, "billImage"}),

      // Body: the reviewed bill. Saved as a purchase invoice.
      screenGated({"AiScanner"},
                  {"POST", "/api/smart/save-scanned-bill", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     const auto saved = services.bill_scanner.saveReviewed(*request.companyId(), *request.session(),
                                                                           request.body());
                     return ok(saved, "\u2705 Purchase " + saved.value("vch_no", std::string()) + " saved.");
                   }}),

      // Multipart: statementFile (CSV, PDF, JPEG or PNG). `data`: the
      // entries; `statement`: how it was read and whether its balance chains.
      screenGated({"BankScanner"},
                  {"POST", "/api/smart/scan-bank", CompanyFrom::Token, Access::Token, BodyKind::Upload,
                   [&services](const RequestContext& request) {
                     auto scanned = services.statement_scanner.scan(*request.companyId(), request.uploadedFile());
                     return ok(std::move(scanned["entries"]), "", {{"statement", std::move(scanned["statement"])}});
                   },
                   kScanUploadLimit, Access::Admin, "statementFile"}),

      // Body: ledger_id (the bank), entries. One transaction.
      screenGated({"BankScanner"},
                  {"POST", "/api/smart/post-bank-entries", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
                   [&services](const RequestContext& request) {
                     const auto posted = services.statement_scanner.post(*request.companyId(), *request.session(),
                                                                         request.body());
                     const auto count = posted.value("posted", std::size_t{0});
                     const auto matched = posted.value("already_in_books", std::size_t{0});
                     return ok(posted, "\u2705 " + std::to_string(count) + " entries posted, " + std::to_string(matched) +
                                           " already in the books marked cleared.");
                   }}),
  };
}

}  // namespace tavrello::http
