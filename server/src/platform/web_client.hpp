#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrello::platform {

// An outside service (mail, WhatsApp gateway, e-way bill portal, AI
// provider) could not be reached or refused the request. The message is
// written for the person at the screen: it names the service and the
// reason in plain words and never carries a secret.
class OutsideServiceError : public std::runtime_error {
 public:
  explicit OutsideServiceError(const std::string& message) : std::runtime_error(message) {}
};

struct WebRequest {
  std::string url;
  std::string json_body;
  std::vector<std::pair<std::string, std::string>> headers;  // besides Content-Type
  long timeout_seconds = 30;
};

struct WebAnswer {
  long status = 0;
  std::string body;
};

// POSTs a JSON body and returns the status and body of the answer (answers
// over a few megabytes are cut off and refused). Redirects are not
// followed, and only http and https are spoken, so a hostile answer cannot
// lead the server elsewhere. Throws OutsideServiceError, naming
// `service_name`, when the service cannot be reached.
WebAnswer postJson(const WebRequest& request, std::string_view service_name);

// Whether `url` may be used to reach a service: https anywhere, plain http
// only to this machine itself (a gateway or a test double on loopback),
// since the body carries account tokens and customers' documents.
bool isAcceptableServiceAddress(std::string_view url);

// Text from an outside answer made safe to show: printable ASCII only,
// blanks collapsed, at most `limit` characters.
std::string printableSnippet(std::string_view text, std::size_t limit = 160);

// libcurl needs one global start before any thread uses it.
void ensureCurlStarted();

}  // namespace tavrello::platform
