#include "http/request_body.hpp"

#include <cstdint>
#include <fstream>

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

bool RequestBody::saveMultipartFile(const std::string& field, std::size_t limit,
                                    const std::filesystem::path& destination) {
  if (!pending()) return false;
  if (request_.has_header("Content-Length") &&
      request_.get_header_value<std::uint64_t>("Content-Length") > static_cast<std::uint64_t>(limit)) {
    drain();
    throw tooLarge(limit);
  }
  std::ofstream out;
  bool found = false;
  bool in_field = false;
  bool write_failed = false;
  std::size_t received = 0;
  consumed_ = true;
  const bool complete = (*reader_)(
      [&](const httplib::MultipartFormData& part) {
        // Only the first part of that name is taken.
        in_field = part.name == field && !found;
        if (in_field) {
          found = true;
          out.open(destination, std::ios::binary | std::ios::trunc);
          write_failed = !out;
        }
        return true;
      },
      [&](const char* data, std::size_t length) {
        received += length;
        if (in_field && !write_failed && received <= limit) {
          out.write(data, static_cast<std::streamsize>(length));
          write_failed = !out;
        }
        return true;  // keep reading to the end, so the connection stays usable
      });
  out.close();
  if (!complete) {
    if (response_.status == 413) throw tooLarge(kRequestSizeLimit);
    throw ApiError(400, "The uploaded file could not be read.");
  }
  if (received > limit) throw tooLarge(limit);
  if (write_failed) throw std::runtime_error("cannot store the upload in " + destination.string());
  return found;
}

void RequestBody::drain() {
  if (!pending()) return;
  consumed_ = true;
  const auto discard = [](const char*, std::size_t) { return true; };
  // The library parses a multipart body itself and then insists on the
  // multipart form of the reader; the plain form would call an empty
  // callback.
  if (request_.is_multipart_form_data()) {
    (*reader_)([](const httplib::MultipartFormData&) { return true; }, discard);
  } else {
    (*reader_)(discard);
  }
}

bool RequestBody::pending() const {
  if (reader_ == nullptr || consumed_) return false;
  // A request with neither header has no body (RFC 9112 section 6.3); asking
  // the library to read one would wait until the client closes.
  if (request_.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos) return true;
  return request_.has_header("Content-Length") && request_.get_header_value<std::uint64_t>("Content-Length") > 0;
}

}  // namespace tavrello::http
