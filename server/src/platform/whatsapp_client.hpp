#pragma once

#include <memory>
#include <span>
#include <string>

namespace tavrello::platform {

// A WhatsApp sending service. Phone numbers are in international form
// without "+" ("919876543210"). Each call throws OutsideServiceError with a
// message for the user when the message was not accepted.
class WhatsAppLink {
 public:
  virtual ~WhatsAppLink() = default;
  virtual void sendText(const std::string& phone, const std::string& text) = 0;
  virtual void sendImage(const std::string& phone, std::span<const unsigned char> jpeg, const std::string& caption,
                         const std::string& file_name) = 0;
};

struct WhatsAppGateway {
  std::string url;    // https address that accepts the messages
  std::string token;  // sent as a bearer token, in clear only in memory
};

// The gateway client: one JSON POST per message to `url`:
//   {"to": "91...", "type": "text", "text": "..."}
//   {"to": "91...", "type": "image", "image": {"media_type": "image/jpeg",
//     "file_name": "...", "caption": "...", "data_base64": "..."}}
// with "Authorization: Bearer {token}". A 2xx answer whose JSON does not
// say "success": false counts as sent.
std::unique_ptr<WhatsAppLink> makeWhatsAppGatewayLink(WhatsAppGateway gateway);

}  // namespace tavrello::platform
