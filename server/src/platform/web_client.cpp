/*
 * Posts JSON to outside services through libcurl and screens what goes out and what comes back.
 * postJson starts libcurl once per process and refuses any address that isAcceptableServiceAddress
 * rejects. It then sends the body with its headers, collects the answer through collectAnswer up
 * to 4 MiB, and turns transport failures into OutsideServiceError. Any HTTP status, error codes
 * included, is returned to the caller rather than thrown. printableSnippet trims answer text so it
 * can be shown to the user.
 */
#include "platform/web_client.hpp"

#include "platform/network.hpp"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>

namespace tavrello::platform {
namespace {

constexpr std::size_t kAnswerLimit = 4u * 1024 * 1024;
constexpr long kConnectTimeoutSeconds = 10;

struct AnswerBuffer {
  std::string text;
  bool overflow = false;
};

size_t collectAnswer(char* data, size_t size, size_t count, void* user) {
  auto* buffer = static_cast<AnswerBuffer*>(user);
  const size_t bytes = size * count;
  // Once the total would pass the limit nothing more is kept, and the flag lets postJson report
  // the size instead of libcurl's write error.
  if (buffer->text.size() + bytes > kAnswerLimit) {
    buffer->overflow = true;
    return 0;  // makes curl stop with a write error
  }
  buffer->text.append(data, bytes);
  return bytes;
}

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The host part of "scheme://host[:port]/..." (brackets kept off IPv6).
std::string hostOf(std::string_view rest) {
  // The authority ends at the first /, ? or #. Any '@' means credentials and yields an empty host,
  // which leads to refusal. For example, "[::1]:8443/x" gives ::1 and "example.com:443" gives
  // example.com.
  const auto end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  if (authority.find('@') != std::string_view::npos) return "";  // no credentials in addresses
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    return close == std::string_view::npos ? "" : std::string(authority.substr(1, close - 1));
  }
  return std::string(authority.substr(0, authority.find(':')));
}

}  // namespace

void ensureCurlStarted() {
  static std::once_flag once;
  // call_once runs curl_global_init exactly once, even when several threads arrive first at the
  // same time.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isAcceptableServiceAddress(std::string_view url) {
  // Blanks, control characters and non-ASCII bytes anywhere reject the address before the scheme
  // is looked at; the scheme is then compared in lower case.
  for (const unsigned char c : url) {
    if (c <= ' ' || c >= 0x7f) return false;
  }
  const std::string lower = lowerAscii(url);
  if (lower.starts_with("https://")) return !hostOf(std::string_view(lower).substr(8)).empty();
  if (lower.starts_with("http://")) {
    const auto host = hostOf(std::string_view(lower).substr(7));
    // An address literal of this machine, not a name that merely starts
    // like one ("127.0.0.1.example.com").
    return host == "localhost" || isLoopbackAddress(host);
  }
  return false;
}

std::string printableSnippet(std::string_view text, std::size_t limit) {
  std::string out;
  bool blank = false;
  for (const unsigned char c : text) {
    if (out.size() >= limit) break;
    // Each run of blanks, control bytes and non-ASCII bytes becomes one space, placed only between
    // kept characters, so leading and trailing runs disappear.
    if (c < 0x20 || c >= 0x7f || c == ' ') {
      blank = !out.empty();
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

WebAnswer postJson(const WebRequest& request, std::string_view service_name) {
  ensureCurlStarted();
  const std::string name(service_name);
  if (!isAcceptableServiceAddress(request.url)) {
    throw OutsideServiceError("The address of the " + name + " must start with https://.");
  }
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) throw OutsideServiceError("The " + name + " could not be reached.");

  // Caller headers follow the two fixed ones, and the unique_ptr frees the list on every exit
  // path.
  curl_slist* raw_headers = curl_slist_append(nullptr, "Content-Type: application/json");
  raw_headers = curl_slist_append(raw_headers, "Accept: application/json");
  for (const auto& [key, value] : request.headers) {
    const std::string line = key + ": " + value;
    raw_headers = curl_slist_append(raw_headers, line.c_str());
  }
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(raw_headers, &curl_slist_free_all);

  AnswerBuffer answer;
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  // A service on this machine is reached directly, never through a proxy
  // that the environment names for the internet.
  const std::string lower = lowerAscii(request.url);
  if (lower.starts_with("http://")) curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, request.timeout_seconds);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.json_body.data());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.json_body.size()));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collectAnswer);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &answer);

  const CURLcode code = curl_easy_perform(handle);
  // Overflow is checked first because it also makes curl_easy_perform fail, with a write error.
  if (answer.overflow) throw OutsideServiceError("The " + name + " sent an answer that is too large.");
  if (code == CURLE_OPERATION_TIMEDOUT) throw OutsideServiceError("The " + name + " did not answer in time.");
  if (code != CURLE_OK) {
    throw OutsideServiceError("The " + name + " could not be reached (" + curl_easy_strerror(code) +
                              "). Check the internet connection and the address in Settings.");
  }
  WebAnswer result;
  // The status is read only after a successful transfer; 4xx and 5xx answers come back to the
  // caller along with their body.
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
  result.body = std::move(answer.text);
  return result;
}

}  // namespace tavrello::platform
