/*
 * Works with the e-way bill portal for a company. Each input (PIN codes, invoice number, distance,
 * vehicle number) is checked locally before portalOf builds a client from the company's settings.
 * atPortal logs portal failures and turns them into Unavailable errors. generate records the
 * issued bill in the company database right after the portal answers, whether or not the invoice
 * is saved later, and these are the rows the e-way register matches to documents.
 */
#include "app/eway_service.hpp"

#include <algorithm>
#include <cctype>
#include <memory>

#include "app/open_company.hpp"
#include "app/user_error.hpp"
#include "platform/clock.hpp"
#include "platform/eway_client.hpp"
#include "platform/log.hpp"
#include "platform/web_client.hpp"
#include "store/eway_store.hpp"

namespace tavrello::app {
namespace {

// The portal takes distances up to this many kilometres.
constexpr std::int64_t kLongestDistanceKm = 4000;
constexpr std::size_t kLongestDocumentNumber = 16;

void checkPin(const std::string& pin, const char* which) {
  // Six digits with a first digit of 1 to 9: "110001" passes and "012345" fails.
  const bool ok = pin.size() == 6 && pin[0] >= '1' && pin[0] <= '9' &&
                  std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!ok) refuseInput(std::string("The ") + which + " PIN code must be 6 digits.");
}

std::string setting(const nlohmann::json& record, const char* name) {
  const auto it = record.find(name);
  // A missing or non-text setting reads as empty, and empty then counts as not set up.
  return it != record.end() && it->is_string() ? it->get<std::string>() : "";
}

std::unique_ptr<platform::EwayBillPortal> portalOf(SettingsService& settings, std::int64_t company_id) {
  const nlohmann::json record = settings.maskedRecord(company_id);
  const std::string url = setting(record, "eway_api_url");
  const std::string user = setting(record, "nicUsername");
  // The URL and username come from the masked record, but the password is read through
  // openedSecret.
  const std::string password = settings.openedSecret(company_id, "nicPassword");
  // A missing setting is refused before any network call.
  if (url.empty() || user.empty() || password.empty()) {
    throw UserError(UserError::Kind::Unavailable,
                    "The e-way bill portal is not set up. Enter the portal address and the Govt API username and "
                    "password in Settings.");
  }
  return platform::makeEwayPortalClient({url, user, password});
}

template <typename Call>
auto atPortal(std::int64_t company_id, Call&& call) {
  try {
    return call();
  } catch (const platform::OutsideServiceError& e) {
    platform::logWarning("e-way bill portal call for company " + std::to_string(company_id) + " failed: " + e.what());
    throw UserError(UserError::Kind::Unavailable, e.what());
  }
}

}  // namespace

std::string normalisedVehicleNumber(const std::string& typed) {
  std::string out;
  for (const char c : typed) {
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ' || c == '-' || c == '.') continue;
    // Spaces, hyphens and dots are dropped, and any other non-alphanumeric character rejects the
    // whole number: "mp 09-ab.1234" becomes "MP09AB1234", which is 10 characters.
    if (!std::isalnum(u)) return "";
    out.push_back(static_cast<char>(std::toupper(u)));
  }
  // Two letters of the state (or "TR" for a temporary number), then
  // district digits, series letters and the number: 7 to 15 characters.
  if (out.size() < 7 || out.size() > 15 || !std::isalpha(static_cast<unsigned char>(out[0])) ||
      !std::isalpha(static_cast<unsigned char>(out[1])) || !std::isdigit(static_cast<unsigned char>(out.back()))) {
    return "";
  }
  return out;
}

int EwayService::distanceKm(std::int64_t company_id, const std::string& from_pin, const std::string& to_pin) {
  checkPin(from_pin, "dispatch");
  checkPin(to_pin, "destination");
  auto portal = portalOf(settings_, company_id);
  return atPortal(company_id, [&] { return portal->distanceKm(from_pin, to_pin); });
}

EwayService::Generated EwayService::generate(std::int64_t company_id, const std::string& invoice_no,
                                             std::int64_t distance_km, const std::string& vehicle_no,
                                             const std::string& today, const std::string& username) {
  if (invoice_no.empty()) refuseInput("Enter the invoice number before generating the e-way bill.");
  // The limit in the message matches kLongestDocumentNumber.
  if (invoice_no.size() > kLongestDocumentNumber) {
    refuseInput("The e-way bill portal takes invoice numbers of at most 16 characters.");
  }
  if (distance_km < 1 || distance_km > kLongestDistanceKm) {
    refuseInput("The distance must be between 1 and 4000 km.");
  }
  const std::string vehicle = normalisedVehicleNumber(vehicle_no);
  if (vehicle.empty()) refuseInput("Enter a valid vehicle number (for example MP09AB1234).");
  auto portal = portalOf(settings_, company_id);
  const auto profile = companies_.profile(company_id);
  const auto gstin = profile.find("gstin");
  // When the company profile has no text gstin, an empty GSTIN is sent.
  platform::EwayBillRequest request{gstin != profile.end() && gstin->is_string() ? gstin->get<std::string>() : "",
                                    invoice_no, today, static_cast<int>(distance_km), vehicle};
  const auto issued = atPortal(company_id, [&] { return portal->generate(request); });
  // Issued is issued: the portal has the bill whether or not the invoice
  // is saved after it, so it is kept now.
  openCompany(databases_, company_id)->withWriter([&](store::Database& db) {
    store::recordEwayBill(db, {issued.ewb_no, issued.ewb_date, issued.valid_upto, invoice_no, today, vehicle,
                               distance_km, platform::utcTimestamp(platform::unixSecondsNow()), username});
  });
  // Returns the portal's number, date and validity as issued.
  return {issued.ewb_no, issued.ewb_date, issued.valid_upto};
}

}  // namespace tavrello::app
