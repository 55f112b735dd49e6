/*
 * Sends an invoice picture or a short ledger statement to a party's Indian mobile number through
 * the company's WhatsApp gateway. Each send checks its input first: the number, and for invoices
 * the JPEG data address. Only then does it build the gateway link from settings, read the company
 * name for the sign-off, compose the caption or text, and send it through throughGateway. Because
 * the checks come first, a bad number or picture is refused even when WhatsApp is not linked. A
 * gateway failure is logged and surfaces as UserError Unavailable carrying the gateway's own
 * message.
 */
#include "app/whatsapp_service.hpp"

#include <memory>

#include "app/user_error.hpp"
#include "domain/contact_rules.hpp"
#include "platform/log.hpp"
#include "platform/web_client.hpp"
#include "platform/whatsapp_client.hpp"

namespace tavrello::app {
namespace {

std::string mobileOrRefuse(const std::string& typed) {
  const auto phone = domain::indianMobileForWhatsApp(typed);
  if (!phone) refuseInput("Enter a valid 10-digit Indian mobile number for WhatsApp (for example 9876543210).");
  return *phone;
}

// The address comes from the masked settings record, but the token comes from openedSecret, not
// from that record.
std::unique_ptr<platform::WhatsAppLink> linkOf(SettingsService& settings, std::int64_t company_id) {
  const nlohmann::json record = settings.maskedRecord(company_id);
  const auto url = record.find("whatsapp_api_url");
  // A missing, non-string or empty address counts as not linked. The token is not checked here.
  if (url == record.end() || !url->is_string() || url->get<std::string>().empty()) {
    throw UserError(UserError::Kind::Unavailable,
                    "WhatsApp is not linked yet. Enter the WhatsApp gateway address and token in Settings.");
  }
  return platform::makeWhatsAppGatewayLink(
      {url->get<std::string>(), settings.openedSecret(company_id, "whatsapp_api_token")});
}

// Answers an empty name when the profile has no string company_name, which drops the "with" phrase
// and the "- company" sign-off from the messages.
std::string companyNameOf(CompanyService& companies, std::int64_t company_id) {
  const auto profile = companies.profile(company_id);
  const auto name = profile.find("company_name");
  return name != profile.end() && name->is_string() ? name->get<std::string>() : "";
}

template <typename Send>
void throughGateway(std::int64_t company_id, Send&& send) {
  // Only OutsideServiceError becomes Unavailable. Any other exception thrown by `send` passes
  // through unchanged and is not logged.
  try {
    send();
  } catch (const platform::OutsideServiceError& e) {
    platform::logWarning("WhatsApp message for company " + std::to_string(company_id) + " not sent: " + e.what());
    throw UserError(UserError::Kind::Unavailable, e.what());
  }
}

std::string rupees(domain::Paise amount) { return "Rs. " + domain::formatRupeesIndian(amount); }

}  // namespace

std::string WhatsAppService::sendInvoice(std::int64_t company_id, const InvoiceShare& invoice) {
  const std::string phone = mobileOrRefuse(invoice.phone);
  // The picture is decoded and size-checked against kInvoicePictureLimit before the gateway link
  // is opened.
  const auto picture = domain::decodeJpegDataAddress(invoice.picture, kInvoicePictureLimit);
  switch (picture.problem) {
    case domain::JpegDataProblem::None:
      break;
    case domain::JpegDataProblem::TooLarge:
      refuseInput("The invoice picture is larger than 5 MB and cannot be sent by WhatsApp.");
    case domain::JpegDataProblem::NotJpegDataAddress:
    case domain::JpegDataProblem::BadBase64:
    case domain::JpegDataProblem::NotJpeg:
      refuseInput("The invoice picture is missing or is not a JPEG picture.");
  }
  auto link = linkOf(settings_, company_id);
  const std::string company = companyNameOf(companies_, company_id);
  const std::string party = invoice.party_name.empty() ? "Customer" : invoice.party_name;
  const std::string type = invoice.vch_type.empty() ? "Tax Invoice" : invoice.vch_type;
  // Without vch_no the caption omits " No. ..." and the file is named "Invoice_copy.jpg". With no
  // party or type, the caption reads "Dear Customer, ... your Tax Invoice".
  const std::string caption = "Dear " + party + ",\nPlease find your " + type +
                              (invoice.vch_no.empty() ? "" : " No. " + invoice.vch_no) + " for " +
                              rupees(invoice.grand_total) + "." + (company.empty() ? "" : "\n- " + company);
  const std::string file_name = "Invoice_" + (invoice.vch_no.empty() ? std::string("copy") : invoice.vch_no) + ".jpg";
  const auto& bytes = picture.bytes;
  throughGateway(company_id, [&] {
    link->sendImage(phone, {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, caption, file_name);
  });
  return "Invoice sent on WhatsApp to " + phone + ".";
}

std::string WhatsAppService::sendStatement(std::int64_t company_id, const StatementShare& statement) {
  const std::string phone = mobileOrRefuse(statement.recipient);
  auto link = linkOf(settings_, company_id);
  const std::string company = companyNameOf(companies_, company_id);
  const std::string party = statement.party_name.empty() ? "Sir/Madam" : statement.party_name;
  // Only object entries are counted, so non-object items in entries do not add to the "(N
  // entries)" figure.
  std::size_t lines = 0;
  for (const auto& entry : statement.entries) {
    if (entry.is_object()) ++lines;
  }
  const std::string text = "Dear " + party + ",\nYour ledger statement" + (company.empty() ? "" : " with " + company) +
                           " from " + statement.from_date + " to " + statement.to_date + " (" +
                           std::to_string(lines) + " entries) closes with a balance of Rs. " +
                           closingText(statement) + ".\nPlease contact us for the detailed statement." +
                           (company.empty() ? "" : "\n- " + company);
  throughGateway(company_id, [&] { link->sendText(phone, text); });
  return "Statement sent on WhatsApp to " + phone + ".";
}

}  // namespace tavrello::app
