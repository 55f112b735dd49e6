#include "http/request_body.hpp"

#include <cstdint>

#include "http/envelope.hpp"

namespace tavrello::http {
namespace {

ApiError tooLarge(std::size_t limit) {
  return ApiError(413, "The request is too large: this call accepts at most " +
                           std::to_string(limit / (1024 * 1024)) + " MB.");
}

}  // namespace

std::string RequestBody::read(std::size_t limit) {
  if (!pending()) return {};
  if (request_.has_header("Content-Length") &&
      request_.get_header_value<std::uint64_t>("Content-Length") > static_cast<std::uint64_t>(limit)) {
    drain();
    throw tooLarge(limit);
  }
  std::string body;
  bool over_limit = false;  // possible only without Content-Length (chunked)
  consumed_ = true;
  const bool complete = (*reader_)([&](const char* data, std::size_t length) {
    if (over_limit || body.size() + length > limit) {
      over_limit = true;  // keep reading to drain, but stop keeping
      body.clear();
      return true;
    }
    body.append(data, length);
    return true;
  });
  if (!complete) {
    if (response_.status == 413) throw tooLarge(kRequestSizeLimit);
    throw ApiError(400, "The request body could not be read.");
  }
  if (over_limit) throw tooLarge(limit);
  return body;
}

void RequestBody::drain() {
  if (!pending()) return;
  consumed_ = true;
  (*reader_)([](const char*, std::size_t) { return true; });
}

bool RequestBody::pending() const {
  if (reader_ == nullptr || consumed_) return false;
  // A request with neither header has no body (RFC 9112 section 6.3); asking
  // the library to read one would wait until the client closes.
  if (request_.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos) return true;
  return request_.has_header("Content-Length") && request_.get_header_value<std::uint64_t>("Content-Length") > 0;
}

}  // namespace tavrello::http
