/*
 * Sends WhatsApp messages by posting one JSON request per message to a configured gateway, with
 * the stored bearer token. It then turns the gateway's reply into a plain return on success or an
 * OutsideServiceError on failure. GatewayLink builds the text or image body, and its deliver
 * method makes the HTTP call and reads the answer. Outside code can only reach GatewayLink through
 * makeWhatsAppGatewayLink.
 */
#include "platform/whatsapp_client.hpp"

#include <nlohmann/json.hpp>

#include "platform/crypto.hpp"
#include "platform/web_client.hpp"

namespace tavrello::platform {
namespace {

// The label handed to postJson along with each request.
constexpr std::string_view kServiceName = "WhatsApp gateway";

class GatewayLink final : public WhatsAppLink {
 public:
  explicit GatewayLink(WhatsAppGateway gateway) : gateway_(std::move(gateway)) {}

  void sendText(const std::string& phone, const std::string& text) override {
    deliver({{"to", phone}, {"type", "text"}, {"text", text}});
  }

  void sendImage(const std::string& phone, std::span<const unsigned char> jpeg, const std::string& caption,
                 const std::string& file_name) override {
    deliver({{"to", phone},
             {"type", "image"},
             {"image",
              {{"media_type", "image/jpeg"},
               {"file_name", file_name},
               {"caption", caption},
               {"data_base64", base64Encode(jpeg)}}}});
  }

 private:
  void deliver(const nlohmann::json& message) {
    // With error_handler_t::replace, dump substitutes invalid UTF-8 in the phone, text, caption or
    // file name instead of throwing, so odd user text still goes out.
    WebRequest request{gateway_.url, message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                       {{"Authorization", "Bearer " + gateway_.token}}};
    const auto answer = postJson(request, kServiceName);
    // The reply is parsed without exceptions, so a body that is not JSON becomes a discarded
    // value. That value is not an object, so said stays empty and success is not read.
    const auto body = nlohmann::json::parse(answer.body, nullptr, /*allow_exceptions=*/false);
    std::string said;
    if (body.is_object()) {
      for (const char* key : {"message", "error"}) {
        if (const auto it = body.find(key); it != body.end() && it->is_string()) {
          said = printableSnippet(it->get<std::string>());
          break;
        }
      }
    }
    // A 2xx status alone is not enough, because a body saying "success": false still counts as
    // refused. Example: a 200 reply with {"success": false, "error": "bad number"} throws "...did
    // not send the message: bad number".
    const bool refused = body.is_object() && body.contains("success") && body["success"] == false;
    if (answer.status >= 200 && answer.status < 300 && !refused) return;
    // A 401 or 403 gets the token message whatever the body said. Other failures quote the
    // gateway's message or error text, or else the status, so a 500 reply with an HTML body gives
    // "(HTTP 500).".
    if (answer.status == 401 || answer.status == 403) {
      throw OutsideServiceError("The WhatsApp gateway refused the token. Check the WhatsApp token in Settings.");
    }
    throw OutsideServiceError("The WhatsApp gateway did not send the message" +
                              (said.empty() ? " (HTTP " + std::to_string(answer.status) + ")." : ": " + said));
  }

  WhatsAppGateway gateway_;
};

}  // namespace

std::unique_ptr<WhatsAppLink> makeWhatsAppGatewayLink(WhatsAppGateway gateway) {
  return std::make_unique<GatewayLink>(std::move(gateway));
}

}  // namespace tavrello::platform
