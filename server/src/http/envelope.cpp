/*
 * Builds the Reply values that handlers return. ok and fail wrap a payload in the JSON envelope
 * {success, data, message}, and toJsonText serialises it. plainText sends raw text instead.
 * messageForStatus turns a status the HTTP library chose into a user message. describeRequest
 * makes a short, printable label of a request for use inside those messages.
 */
#include "http/envelope.hpp"

namespace tavrello::http {

std::string toJsonText(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Reply ok(nlohmann::json data, std::string_view message, nlohmann::json extra) {
  // A non-object extra is dropped. Keys from extra go in first, so an extra key named success,
  // data or message is overwritten below.
  nlohmann::json envelope = extra.is_object() ? std::move(extra) : nlohmann::json::object();
  envelope["success"] = true;
  envelope["data"] = std::move(data);
  envelope["message"] = message;
  Reply reply;
  reply.body = toJsonText(envelope);
  return reply;
}

Reply fail(std::string_view message, int status) {
  const nlohmann::json envelope = {
      {"success", false},
      {"data", nlohmann::json::object()},
      {"message", message},
  };
  Reply reply;
  reply.status = status;
  reply.body = toJsonText(envelope);
  return reply;
}

Reply plainText(int status, std::string text) {
  Reply reply;
  reply.status = status;
  reply.content_type = "text/plain; charset=utf-8";
  reply.body = std::move(text);
  return reply;
}

std::string messageForStatus(int status) {
  switch (status) {
    case 400:
      return "The request could not be understood.";
    case 404:
      return "Nothing is served at this address.";
    case 405:
      return "This method is not allowed here.";
    case 413:
      return "The request is too large.";
    case 414:
      return "The request address is too long.";
    case 416:
      return "The requested range cannot be served.";
    default:
      // Unlisted codes fall here: 403 gives the refusal text, while 502 or 503 gives the generic
      // server error.
      return status >= 500 ? std::string(kInternalErrorMessage) : "The request was refused.";
  }
}

std::string describeRequest(std::string_view method, std::string_view path) {
  constexpr std::size_t kMaxShown = 120;
  std::string text;
  for (char c : method.substr(0, 16)) text += (c >= 'A' && c <= 'Z') ? c : '?';
  text += ' ';
  for (std::size_t i = 0; i < path.size() && i < kMaxShown; ++i) {
    const auto u = static_cast<unsigned char>(path[i]);
    text += (u < 0x20 || u >= 0x7f) ? '?' : path[i];
  }
  // The ellipsis appears only when the path was cut. A 130-byte path shows its first 120 bytes
  // followed by "...".
  if (path.size() > kMaxShown) text += "...";
  return text;
}

}  // namespace tavrello::http
