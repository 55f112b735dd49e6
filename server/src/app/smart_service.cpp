/*
 * Answers the masters' helper questions from rules and from a built-in HSN table parsed once in
 * the constructor. It covers three things: a ledger-group guess placed in the standard chart, an
 * HSN lookup by item name, and the parts a GSTIN spells out by itself. Each method trims its input
 * and refuses empty or invalid text with a UserError before doing any lookup.
 */
#include "app/smart_service.hpp"

#include <algorithm>
#include <cctype>

#include "app/record_fields.hpp"
#include "app/user_error.hpp"
#include "domain/default_books.hpp"
#include "domain/echo_text.hpp"
#include "domain/group_guess.hpp"
#include "domain/gstin.hpp"
#include "platform/builtin_data.hpp"
#include "platform/log.hpp"

namespace tavrello::app {

SmartService::SmartService() {
  std::vector<int> skipped;
  hsn_table_ = domain::parseHsnTable(platform::builtinHsnTableText(), &skipped);
  // Malformed table lines are left out and logged by line number rather than failing construction.
  for (int line : skipped) platform::logWarning("hsn_common.tsv line " + std::to_string(line) + " is malformed");
}

nlohmann::json SmartService::guessGroup(const std::string& ledger_name) const {
  const auto name = trimmed(ledger_name);
  if (name.empty()) refuseInput("⚠️ Please type a Ledger Name first!");
  const auto group = domain::guessLedgerGroup(name);
  // Where the guessed group stands in the standard chart, so a screen can
  // create it with the ledger when the company's chart lacks it.
  std::string parent, primary_type;
  const auto& groups = domain::defaultGroups();
  // If several standard groups share the guessed name, the last one sets parent and primary_type.
  for (const auto& seed : groups) {
    if (seed.name != group) continue;
    // The parent is found by matching the seed's parent_key against every group's key. A top-level
    // seed with no parent_key leaves parent empty, and a guess that is not in the standard chart
    // leaves both parent and primary_type empty.
    for (const auto& candidate : groups) {
      if (!seed.parent_key.empty() && candidate.key == seed.parent_key) parent = candidate.name;
    }
    primary_type = seed.nature == domain::Nature::Income ? "Incomes" : std::string(domain::natureName(seed.nature));
  }
  return {{"group", group}, {"parent_group", parent}, {"primary_type", primary_type}, {"source", "rules"}};
}

nlohmann::json SmartService::findHsn(const std::string& item_name) const {
  const auto name = trimmed(item_name);
  if (name.empty()) refuseInput("Type the stock item name first.");
  // The lookup runs on the trimmed name, and the refusal message echoes that name through
  // domain::echoed.
  const auto* entry = domain::findHsn(hsn_table_, name);
  if (!entry) {
    throw UserError(UserError::Kind::NotFound,
                    "No HSN code for '" + domain::echoed(name) + "' in the built-in table; please enter the HSN code and rate.");
  }
  return {{"hsn_code", entry->code},
          {"gst_rate", entry->gst_rate},
          {"description", entry->description},
          {"source", "built-in table"}};
}

nlohmann::json SmartService::gstinDetails(const std::string& gstin_text) const {
  std::string gstin = trimmed(gstin_text);
  std::transform(gstin.begin(), gstin.end(), gstin.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (const auto problem = domain::checkGstin(gstin); problem != domain::GstinProblem::None) {
    refuseInput(domain::gstinProblemMessage(problem));
  }
  // For "27ABCDE1234F1Z5" the state code is "27" and the PAN is the ten characters "ABCDE1234F"
  // after it.
  const auto code = gstin.substr(0, 2);
  return {{"gstin", gstin},
          {"state_code", code},
          {"state", std::string(*domain::gstStateName(code))},
          {"pan", gstin.substr(2, 10)},
          // The registered name and address are only on the GST portal,
          // which this server does not reach; the screen keeps what is typed.
          {"legal_name", ""},
          {"address", ""},
          {"source", "rules"}};
}

}  // namespace tavrello::app
