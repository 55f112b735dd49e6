#pragma once

#include <cstdint>
#include <string>

#include "app/company_service.hpp"
#include "app/settings_service.hpp"
#include "app/statement_mail.hpp"
#include "domain/money.hpp"

namespace tavrello::app {

// An invoice picture to send to the party, as the print view captures it.
struct InvoiceShare {
  std::string party_name;
  std::string phone;       // as typed
  std::string vch_no;
  std::string vch_type;
  domain::Paise grand_total{0};
  std::string picture;     // "data:image/jpeg;base64,..."
};

// The largest invoice picture accepted (WhatsApp's own limit for images).
inline constexpr std::size_t kInvoicePictureLimit = 5u * 1024 * 1024;

// Sends invoices and statements to parties by WhatsApp through the
// company's gateway (settings whatsapp_api_url and the sealed
// whatsapp_api_token).
class WhatsAppService {
 public:
  WhatsAppService(SettingsService& settings, CompanyService& companies)
      : settings_(settings), companies_(companies) {}

  // Each answers the message for the user. Throws UserError: Invalid for a
  // bad number or picture, Unavailable when WhatsApp is not linked or the
  // gateway fails.
  std::string sendInvoice(std::int64_t company_id, const InvoiceShare& invoice);
  std::string sendStatement(std::int64_t company_id, const StatementShare& statement);

 private:
  SettingsService& settings_;
  CompanyService& companies_;
};

}  // namespace tavrello::app
