#pragma once

#include <memory>
#include <string>

namespace tavrello::platform {

// A text-generation provider. `complete` returns the provider's text
// answer to `prompt`; it throws OutsideServiceError when there is none.
class AiProvider {
 public:
  virtual ~AiProvider() = default;
  virtual std::string complete(const std::string& prompt) = 0;
};

// The address used when the settings name none.
inline constexpr const char* kDefaultAiAddress =
    "https://generativelanguage.googleapis.com/v1beta/models/gemini-1.5-flash:generateContent";

struct AiEndpoint {
  std::string url = kDefaultAiAddress;
  std::string api_key;  // sent in the x-goog-api-key header, never in the address
};

// A client of the generateContent interface: the prompt goes out as
// {"contents": [{"parts": [{"text": prompt}]}]} asking for a JSON answer;
// the text is candidates[0].content.parts[0].text.
std::unique_ptr<AiProvider> makeAiClient(AiEndpoint endpoint);

}  // namespace tavrello::platform
