/*
 * Wraps one HTTP endpoint as an AiProvider. complete() builds a JSON request around the prompt and
 * posts it through postJson with the key in a header and a 20-second limit. It turns refused keys
 * and non-2xx statuses into OutsideServiceError, and returns the first candidate's first text
 * part. makeAiClient hands one out as a unique_ptr to the interface.
 */
#include "platform/ai_client.hpp"

#include <nlohmann/json.hpp>

#include "platform/web_client.hpp"

namespace tavrello::platform {
namespace {

constexpr std::string_view kServiceName = "AI provider";
constexpr long kAiTimeoutSeconds = 20;

class GenerateContentClient final : public AiProvider {
 public:
  explicit GenerateContentClient(AiEndpoint endpoint) : endpoint_(std::move(endpoint)) {}

  std::string complete(const std::string& prompt) override {
    // responseMimeType asks for an answer that is JSON text; temperature 0 asks for the least
    // varied answer.
    const nlohmann::json payload = {
        {"contents", {{{"parts", {{{"text", prompt}}}}}}},
        {"generationConfig", {{"responseMimeType", "application/json"}, {"temperature", 0}}},
    };
    // error_handler_t::replace makes dump() substitute invalid UTF-8 in the prompt instead of
    // throwing, so a prompt with broken bytes still goes out.
    WebRequest request{endpoint_.url, payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                       {{"x-goog-api-key", endpoint_.api_key}}, kAiTimeoutSeconds};
    const auto answer = postJson(request, kServiceName);
    // Checked before the general range so that a refused key gets its own message rather than a
    // bare HTTP code.
    if (answer.status == 401 || answer.status == 403) {
      throw OutsideServiceError("The AI provider refused the API key.");
    }
    if (answer.status < 200 || answer.status >= 300) {
      throw OutsideServiceError("The AI provider did not answer (HTTP " + std::to_string(answer.status) + ").");
    }
    // Parsed without exceptions: a body that is not JSON becomes a discarded value, which fails
    // is_object below and ends in the no-text error.
    const auto body = nlohmann::json::parse(answer.body, nullptr, /*allow_exceptions=*/false);
    const nlohmann::json::json_pointer where("/candidates/0/content/parts/0/text");
    // contains() with a pointer is false when any step is missing, for example an empty candidates
    // array or a part with no text.
    if (!body.is_object() || !body.contains(where) || !body.at(where).is_string()) {
      throw OutsideServiceError("The AI provider's answer had no text.");
    }
    return body.at(where).get<std::string>();
  }

 private:
  AiEndpoint endpoint_;
};

}  // namespace

std::unique_ptr<AiProvider> makeAiClient(AiEndpoint endpoint) {
  return std::make_unique<GenerateContentClient>(std::move(endpoint));
}

}  // namespace tavrello::platform
