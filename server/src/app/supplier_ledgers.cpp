/*
 * Finds a supplier's ledger by GSTIN, scanning every ledger and comparing the trimmed, upper-cased
 * gstin in its extra JSON. findOrCreateSupplier checks the GSTIN first, reuses a ledger with that
 * GSTIN, then a same-named ledger that has no GSTIN, and otherwise inserts a new ledger under
 * Sundry Creditors.
 */
#include "app/supplier_ledgers.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "app/record_fields.hpp"
#include "app/user_error.hpp"
#include "domain/gstin.hpp"

namespace tavrello::app {
namespace {

std::string upper(std::string text) {
  // Each byte goes through unsigned char before toupper, as std::toupper requires.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string gstinOf(const store::LedgerRow& ledger) {
  // Parsing does not throw; malformed extra JSON yields a discarded value, not an object, so that
  // ledger counts as having no GSTIN.
  const auto extra = nlohmann::json::parse(ledger.extra_json, nullptr, false);
  return extra.is_object() ? upper(trimmed(textField(extra, "gstin"))) : std::string();
}

}  // namespace

std::optional<store::LedgerRow> ledgerWithGstin(store::Database& db, const std::string& gstin) {
  const auto wanted = upper(trimmed(gstin));
  // An empty GSTIN matches nothing, so ledgers without one are never returned.
  if (wanted.empty()) return std::nullopt;
  for (auto& ledger : store::listLedgers(db)) {
    if (gstinOf(ledger) == wanted) return ledger;
  }
  return std::nullopt;
}

SupplierLedger findOrCreateSupplier(store::Database& db, const std::string& gstin, const std::string& name) {
  const auto wanted = upper(trimmed(gstin));
  // An invalid GSTIN is refused before any lookup, quoting the problem checkGstin reports.
  if (domain::checkGstin(wanted) != domain::GstinProblem::None) {
    refuseInput("The supplier's GSTIN " + wanted + " is not valid: " +
                domain::gstinProblemMessage(domain::checkGstin(wanted)));
  }
  if (const auto found = ledgerWithGstin(db, wanted)) return {found->id, found->name, false};

  auto ledger_name = trimmed(name);
  // A blank name becomes "Supplier " plus the GSTIN, and any name is cut to 150 bytes before the
  // same-name check.
  if (ledger_name.empty()) ledger_name = "Supplier " + wanted;
  if (ledger_name.size() > 150) ledger_name.resize(150);
  if (const auto same_name = store::ledgerIdByName(db, ledger_name)) {
    // A party of that name without a GSTIN is taken to be this supplier
    // before it registered; one with another GSTIN is someone else.
    const auto existing = store::findLedger(db, *same_name);
    if (existing && gstinOf(*existing).empty()) return {existing->id, existing->name, false};
    // A same-named party with another GSTIN gets this one appended, e.g. "Acme (GSTIN)", for the
    // new ledger.
    ledger_name += " (" + wanted + ")";
  }
  const auto group = store::findLedgerGroupByName(db, "Sundry Creditors");
  if (!group) refuseInput("The group Sundry Creditors is missing; the supplier cannot be created.");
  store::LedgerRow ledger;
  ledger.name = ledger_name;
  ledger.group_id = group->id;
  ledger.group_name = group->name;
  // The state comes from the GSTIN's first two characters and is empty when unrecognised; the PAN
  // is the ten characters after them.
  const auto state = domain::gstStateName(wanted.substr(0, 2));
  ledger.extra_json = nlohmann::json{{"gstin", wanted},
                                     {"state", state ? std::string(*state) : std::string()},
                                     {"country", "India"},
                                     {"registration_type", "Regular"},
                                     {"pan_no", wanted.substr(2, 10)}}
                          .dump();
  const auto id = store::insertLedger(db, ledger);
  return {id, ledger_name, true};
}

}  // namespace tavrello::app
