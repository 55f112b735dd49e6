/*
 * Talks to the e-way bill portal's JSON interface over HTTP. Both public calls go through one
 * private call, which posts the payload with basic authorisation, parses the reply and turns any
 * refusal into an OutsideServiceError with a message for the user. distanceKm and generate then
 * check the fields they need in the parsed object. The client keeps only the account, whose URL
 * loses its trailing slashes once at construction so that paths join cleanly.
 */
#include "platform/eway_client.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/crypto.hpp"
#include "platform/web_client.hpp"

namespace tavrello::platform {
namespace {

constexpr std::string_view kServiceName = "e-way bill portal";

// Reads a field as text whether the portal sent a string or an integer, so 1234 becomes "1234". A
// missing field, a fractional number or any other kind gives an empty string, which callers treat
// as absent.
std::string textOf(const nlohmann::json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<long long>());
  return "";
}

class PortalClient final : public EwayBillPortal {
 public:
  // Stripping every trailing slash turns a base ending in "api//" into "api", so appending
  // "/distance" gives exactly one slash.
  explicit PortalClient(EwayPortalAccount account) : account_(std::move(account)) {
    while (!account_.url.empty() && account_.url.back() == '/') account_.url.pop_back();
  }

  int distanceKm(const std::string& from_pin, const std::string& to_pin) override {
    const auto body = call("/distance", {{"from_pin", from_pin}, {"to_pin", to_pin}});
    const auto it = body.find("distance");
    // Anything but a number from 0 to 10000 counts as no answer. A valid value is rounded to the
    // nearest kilometre, so 12.5 gives 13.
    if (it == body.end() || !it->is_number() || it->get<double>() < 0 || it->get<double>() > 10000) {
      throw OutsideServiceError("The e-way bill portal did not give a distance for these PIN codes.");
    }
    return static_cast<int>(std::lround(it->get<double>()));
  }

  EwayBillIssued generate(const EwayBillRequest& request) override {
    const auto body = call("/generate", {{"gstin", request.supplier_gstin},
                                         {"doc_no", request.document_no},
                                         {"doc_date", request.document_date},
                                         {"distance", request.distance_km},
                                         {"vehicle_no", request.vehicle_no}});
    EwayBillIssued issued{textOf(body, "ewb_no"), textOf(body, "ewb_date"), textOf(body, "valid_upto")};
    // The number must be non-empty and come back unchanged from printableSnippet with a limit of
    // 32, so a number that printableSnippet would alter is refused rather than returned.
    if (issued.ewb_no.empty() || printableSnippet(issued.ewb_no, 32) != issued.ewb_no) {
      throw OutsideServiceError("The e-way bill portal did not return an e-way bill number.");
    }
    return issued;
  }

 private:
  nlohmann::json call(const std::string& path, const nlohmann::json& payload) {
    const std::string credentials = account_.username + ":" + account_.password;
    // Invalid UTF-8 in the payload is replaced during dump instead of throwing a JSON exception.
    WebRequest request{account_.url + path, payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                       {{"Authorization", "Basic " + base64Encode(asBytes(credentials))}}};
    const auto answer = postJson(request, kServiceName);
    // A body that is not JSON, or not an object, becomes an empty object. The lookups below then
    // never throw, and the HTTP status alone decides.
    auto body = nlohmann::json::parse(answer.body, nullptr, /*allow_exceptions=*/false);
    if (!body.is_object()) body = nlohmann::json::object();
    // A 2xx reply that carries "success": false is still treated as a refusal.
    const bool refused = body.contains("success") && body["success"] == false;
    if (answer.status >= 200 && answer.status < 300 && !refused) return body;
    // 401 and 403 get their own message pointing at the stored credentials, whatever the body
    // says.
    if (answer.status == 401 || answer.status == 403) {
      throw OutsideServiceError(
          "The e-way bill portal refused the login. Check the Govt API username and password in Settings.");
    }
    // Prefers the portal's "message", then "error". When neither has text, the message cites the
    // status instead, as in "refused the request (HTTP 500).".
    std::string said = printableSnippet(textOf(body, "message"));
    if (said.empty()) said = printableSnippet(textOf(body, "error"));
    throw OutsideServiceError("The e-way bill portal refused the request" +
                              (said.empty() ? " (HTTP " + std::to_string(answer.status) + ")." : ": " + said));
  }

  EwayPortalAccount account_;
};

}  // namespace

std::unique_ptr<EwayBillPortal> makeEwayPortalClient(EwayPortalAccount account) {
  return std::make_unique<PortalClient>(std::move(account));
}

}  // namespace tavrello::platform
