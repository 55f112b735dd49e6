/*
 * Reads a party's credit terms from its ledger's extra record and checks the credit period the
 * ledger form sends. Figures are handled as millionths, so the whole-day check is a remainder test
 * against kMicroPerUnit.
 */
#include "app/party_terms.hpp"

#include "app/record_fields.hpp"
#include "app/user_error.hpp"
#include "domain/decimal_figure.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

// Upper bound on a credit period, shared by reading a master and checking the form.
constexpr std::int64_t kMaxCreditDays = 3650;

// A figure kept as a number or as typed text, in millionths.
std::optional<std::int64_t> microOf(const json& record, const char* name) {
  const auto found = record.find(name);
  if (found == record.end()) return std::nullopt;
  if (found->is_number()) return domain::numberToMicro(found->get<double>());
  if (found->is_string()) return domain::decimalTextToMicro(trimmed(found->get<std::string>()));
  return std::nullopt;
}

}  // namespace

PartyTerms partyTermsOf(const std::string& extra_json) {
  const auto record = json::parse(extra_json, nullptr, false);
  PartyTerms terms;
  if (!record.is_object()) return terms;
  const auto days = microOf(record, "credit_days");
  // A period is kept only if positive, whole and at most kMaxCreditDays; for example, 30.5 days
  // leaves a remainder and reads as 0.
  if (days && *days > 0 && *days % domain::kMicroPerUnit == 0 &&
      *days / domain::kMicroPerUnit <= kMaxCreditDays) {
    terms.credit_days = *days / domain::kMicroPerUnit;
  }
  const auto limit = microOf(record, "credit_limit");
  // A limit of zero or below leaves the terms at no limit.
  if (limit && *limit > 0) terms.credit_limit_paise = domain::microRupeesToPaise(*limit);
  const auto rate = microOf(record, "interest_rate");
  if (rate && *rate > 0) terms.interest_rate_micro = *rate;
  const auto active = record.find("activate_interest");
  // Either the text Yes or a true boolean turns interest on; anything else is off.
  terms.interest_on = active != record.end() &&
                      ((active->is_string() && active->get<std::string>() == "Yes") ||
                       (active->is_boolean() && active->get<bool>()));
  return terms;
}

std::int64_t creditDaysField(const json& body) {
  const auto text = trimmed(textField(body, "credit_days"));
  // Blank or absent text is 0 days rather than an error.
  if (text.empty()) return 0;
  const auto micro = domain::decimalTextToMicro(text);
  // Unreadable text, negatives, fractions and periods above the bound are all refused with the
  // same message.
  if (!micro || *micro < 0 || *micro % domain::kMicroPerUnit != 0 ||
      *micro / domain::kMicroPerUnit > kMaxCreditDays) {
    refuseInput("The credit period must be a whole number of days from 0 to " + std::to_string(kMaxCreditDays) +
                ".");
  }
  return *micro / domain::kMicroPerUnit;
}

}  // namespace tavrello::app
