#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "app/masters_service.hpp"
#include "app/settings_service.hpp"

namespace tavrello::app {

// Turns a dictated sentence into an invoice draft: the party and the item
// lines, with names matched to the company's ledgers and items. The rules
// of domain::parseDictation answer first; with an AI key the provider is
// asked too, and its answer replaces the rules' answer only when it is
// well-formed. Any provider failure leaves the rules' answer.
class VoiceEntry {
 public:
  VoiceEntry(SettingsService& settings, MastersService& masters) : settings_(settings), masters_(masters) {}

  // {party_name, items: [{name, qty, rate, unit}], source: "rules"|"ai"}.
  // `api_key` is the key the screen sends: empty for none, the settings
  // mask for the stored key. Throws UserError Invalid for an empty or
  // over-long sentence, or one with neither party nor item.
  nlohmann::json parse(std::int64_t company_id, const std::string& text, const std::string& api_key);

 private:
  SettingsService& settings_;
  MastersService& masters_;
};

// The provider's answer when it is an invoice draft of the expected shape
// ({party_name, items: [{name, qty, rate}]}, possibly inside a ```json
// fence), else null.
nlohmann::json draftFromAiText(const std::string& text);

}  // namespace tavrello::app
