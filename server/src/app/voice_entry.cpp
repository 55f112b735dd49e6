/*
 * Turns one dictated sentence into a draft sales or purchase invoice: a party name and items with
 * quantity, rate and unit. A rule-based parse always runs first. When an AI key is given or
 * stored, the provider's answer replaces the rule draft if draftFromAiText accepts it; a provider
 * failure or an unusable answer keeps the rule draft and logs a warning. Either way, names are
 * then matched to the company's known items and ledgers, and the draft's source field says whether
 * it came from rules or ai.
 */
#include "app/voice_entry.hpp"

#include <vector>

#include "app/user_error.hpp"
#include "domain/dictation.hpp"
#include "platform/ai_client.hpp"
#include "platform/log.hpp"
#include "platform/web_client.hpp"

namespace tavrello::app {
namespace {

// Both limits count bytes of the dictation, so Devanagari text reaches the limit in fewer
// characters.
constexpr std::size_t kLongestSentence = 1000;
// At most this many item names and this many party names go into the prompt; all names are still
// used for matching afterwards.
constexpr std::size_t kMostNamesForAi = 300;

nlohmann::json milliNumber(const std::optional<std::int64_t>& milli) {
  if (!milli) return nullptr;
  // Whole values come out as JSON integers and others as doubles: 3000 gives 3 and 2500 gives 2.5.
  // An absent value gives null.
  if (*milli % 1000 == 0) return *milli / 1000;
  return static_cast<double>(*milli) / 1000.0;
}

std::vector<std::string> namesOf(const nlohmann::json& records, const char* key) {
  std::vector<std::string> names;
  for (const auto& record : records) {
    const auto it = record.find(key);
    // Records without the key, or with a non-string value, are skipped.
    if (it != record.end() && it->is_string()) names.push_back(it->get<std::string>());
  }
  return names;
}

std::string matched(const std::string& spoken, const std::vector<std::string>& names, domain::MasterKind kind) {
  const auto index = domain::matchMasterName(spoken, names, kind);
  // A name with no match is kept as spoken.
  return index ? names[*index] : spoken;
}

std::string aiPrompt(const std::string& text, const std::vector<std::string>& items,
                     const std::vector<std::string>& parties) {
  nlohmann::json context = {{"sentence", text}, {"known_items", nlohmann::json::array()},
                            {"known_parties", nlohmann::json::array()}};
  for (std::size_t i = 0; i < items.size() && i < kMostNamesForAi; ++i) context["known_items"].push_back(items[i]);
  for (std::size_t i = 0; i < parties.size() && i < kMostNamesForAi; ++i) context["known_parties"].push_back(parties[i]);
  return "You read dictated sales or purchase invoices of an Indian shop, in English or Hindi (romanised or "
         "Devanagari). Answer only JSON of the form {\"party_name\": text, \"items\": [{\"name\": text, \"qty\": "
         "number or null, \"rate\": number or null}]}. Use a name from known_items or known_parties when the "
         "sentence means it. The rate is the price of one unit in rupees. Input:\n" +
         context.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool isAmount(const nlohmann::json& value) {
  // Null stands for an unknown qty or rate; numbers must lie in [0, 1e12).
  return value.is_null() || (value.is_number() && value.get<double>() >= 0 && value.get<double>() < 1e12);
}

}  // namespace

nlohmann::json draftFromAiText(const std::string& text) {
  std::string body = text;
  // Providers sometimes wrap JSON in a Markdown fence.
  if (const auto open = body.find("```"); open != std::string::npos) {
    // Skips the rest of the opening fence's line, such as a language tag, and keeps everything up
    // to the last fence: "```json\n{...}\n```" leaves "{...}\n".
    const auto start = body.find('\n', open);
    const auto close = body.rfind("```");
    if (start != std::string::npos && close > start) body = body.substr(start + 1, close - start - 1);
  }
  const auto draft = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!draft.is_object()) return nullptr;
  const auto party = draft.find("party_name");
  const auto items = draft.find("items");
  // party_name may be null, which becomes empty text, but it must be present.
  if (party == draft.end() || !(party->is_string() || party->is_null())) return nullptr;
  if (items == draft.end() || !items->is_array()) return nullptr;
  nlohmann::json clean = {{"party_name", party->is_string() ? party->get<std::string>() : ""},
                          {"items", nlohmann::json::array()}};
  for (const auto& item : *items) {
    // One bad item rejects the whole answer, not just that item.
    if (!item.is_object()) return nullptr;
    const auto name = item.find("name");
    if (name == item.end() || !name->is_string() || name->get<std::string>().empty()) return nullptr;
    const nlohmann::json qty = item.value("qty", nlohmann::json());
    const nlohmann::json rate = item.value("rate", nlohmann::json());
    if (!isAmount(qty) || !isAmount(rate)) return nullptr;
    // The answer form has no unit, so AI items carry an empty one.
    clean["items"].push_back({{"name", *name}, {"qty", qty}, {"rate", rate}, {"unit", ""}});
  }
  // An answer with neither a party nor items counts as unusable.
  if (clean["party_name"].get<std::string>().empty() && clean["items"].empty()) return nullptr;
  return clean;
}

nlohmann::json VoiceEntry::parse(std::int64_t company_id, const std::string& text, const std::string& api_key) {
  // Whitespace-only input is refused like empty input, before any other work.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    refuseInput("Nothing was heard. Please speak again.");
  }
  if (text.size() > kLongestSentence) refuseInput("The dictation is too long. Please say one invoice at a time.");

  // The master names are read once and serve both the prompt and the final matching.
  const auto items = namesOf(masters_.items(company_id), "item_name");
  const auto parties = namesOf(masters_.ledgers(company_id), "ledger_name");

  const auto rules = domain::parseDictation(text);
  nlohmann::json draft = {{"party_name", rules.party_name}, {"items", nlohmann::json::array()}, {"source", "rules"}};
  for (const auto& item : rules.items) {
    draft["items"].push_back({{"name", item.name},
                              {"qty", milliNumber(item.qty_milli)},
                              {"rate", milliNumber(item.rate_milli)},
                              {"unit", item.unit}});
  }

  // The screens hold the settings with secrets masked, so they send the
  // mask when a key is stored; the stored key is then the one to use.
  std::string key = api_key;
  // Any key other than the mask is used as given; an empty key skips the AI step.
  if (key == kSecretMask) key = settings_.openedSecret(company_id, "aiApiKey");
  if (!key.empty()) {
    const nlohmann::json settings = settings_.maskedRecord(company_id);
    platform::AiEndpoint endpoint;
    endpoint.api_key = key;
    // The provider URL comes from the settings only when it is a non-empty string; otherwise the
    // endpoint keeps its default.
    if (const auto url = settings.find("ai_api_url"); url != settings.end() && url->is_string() && !url->get<std::string>().empty()) {
      endpoint.url = url->get<std::string>();
    }
    try {
      auto improved = draftFromAiText(platform::makeAiClient(endpoint)->complete(aiPrompt(text, items, parties)));
      if (improved.is_null()) {
        platform::logWarning("voice entry: the AI provider's answer was not a usable draft; rules used");
      } else {
        draft = std::move(improved);
        draft["source"] = "ai";
      }
    } catch (const platform::OutsideServiceError& e) {
      platform::logWarning(std::string("voice entry: rules used, AI provider failed: ") + e.what());
    }
  }

  // Matching runs on the draft from either source.
  draft["party_name"] = matched(draft["party_name"].get<std::string>(), parties, domain::MasterKind::Party);
  for (auto& item : draft["items"]) item["name"] = matched(item["name"].get<std::string>(), items, domain::MasterKind::Item);
  // Checked after matching, so this refusal covers both the rule and the AI draft.
  if (draft["party_name"].get<std::string>().empty() && draft["items"].empty()) {
    refuseInput("Could not understand the dictation. Say for example: \"Ramesh ko 10 kilo chini 45 rupaye\".");
  }
  return draft;
}

}  // namespace tavrello::app
