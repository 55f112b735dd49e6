#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrello::http {

// What a handler answers. Every /api/ answer is the envelope
// {success, data, message}; only the probe at "/" answers plain text.
struct Reply {
  int status = 200;
  std::string content_type = "application/json; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // Bytes that live as long as the program (the embedded UI), sent instead
  // of `body` without a copy.
  std::string_view static_body{};
  // Sent byte for byte as given: the HTTP library would otherwise compress a
  // text answer for any Accept-Encoding that merely mentions gzip (even with
  // q=0), and a second time over bytes that are gzip already.
  bool as_is = false;
};

// success: true. `data` is the payload (object or array). `extra` adds
// top-level keys some calls carry beside the envelope (e.g. a login's token).
// Both are taken by value: a report moves its rows in rather than have
// them copied (a month's day book at a million vouchers is 12 MB of JSON).
Reply ok(nlohmann::json data = nlohmann::json::object(), std::string_view message = "",
         nlohmann::json extra = nlohmann::json::object());

// success: false with a message for the user.
Reply fail(std::string_view message, int status = 400);

Reply plainText(int status, std::string text);

// Serialises without throwing on invalid UTF-8 (replaced by U+FFFD), so a
// damaged name in a company file cannot turn an answer into a failure.
std::string toJsonText(const nlohmann::json& value);

// Thrown by request checks and handlers for an expected refusal; the message
// goes to the user as is, so it must never carry internals.
class ApiError : public std::runtime_error {
 public:
  ApiError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// Generic texts for failures that have no more specific message.
inline constexpr std::string_view kInternalErrorMessage = "Something went wrong on the server. Please try again.";

// The text for a status that the HTTP library decided on its own (bad
// request line, oversized request) before any handler ran.
std::string messageForStatus(int status);

// "GET /api/x" for messages: control and non-ASCII characters replaced and
// the path shortened, so an answer never echoes arbitrary bytes back.
std::string describeRequest(std::string_view method, std::string_view path);

}  // namespace tavrello::http
