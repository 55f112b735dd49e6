#include "app/supplier_ledgers.hpp"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "app/record_fields.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "domain/gstin.hpp"
#include "store/reports_store.hpp"

namespace tavrello::app {
namespace {

std::string upperTrimmed(std::string_view text) {
  auto out = trimmed(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

std::string gstinOf(const store::LedgerRow& ledger) {
  const auto extra = nlohmann::json::parse(ledger.extra_json, nullptr, false);
  return extra.is_object() ? upperTrimmed(textField(extra, "gstin")) : "";
}

std::int64_t creditorsGroupId(store::Database& db) {
  for (const auto& link : store::listGroupLinks(db)) {
    if (link.system_key == "sundry_creditors") return link.group_id;
  }
  refuseInput("The company's Sundry Creditors group is missing; the supplier's ledger cannot be made.");
}

}  // namespace

std::optional<store::LedgerRow> ledgerWithGstin(store::Database& db, const std::string& gstin) {
  const auto wanted = upperTrimmed(gstin);
  if (wanted.empty()) return std::nullopt;
  const auto classes = LedgerClasses::load(db);
  std::optional<store::LedgerRow> party;
  for (const auto& ledger : classes.ledgers()) {
    if (!classes.debtorOrCreditor(ledger.id) || gstinOf(ledger) != wanted) continue;
    if (classes.under(ledger.id, "sundry_creditors")) return ledger;
    if (!party) party = ledger;
  }
  return party;
}

SupplierLedger findOrCreateSupplier(store::Database& db, const std::string& gstin_text, const std::string& name_text) {
  const auto gstin = upperTrimmed(gstin_text);
  if (const auto problem = domain::checkGstin(gstin); problem != domain::GstinProblem::None) {
    refuseInput("The supplier's GSTIN '" + gstin + "' is not valid: " + domain::gstinProblemMessage(problem));
  }
  if (auto found = ledgerWithGstin(db, gstin)) return {found->id, found->name, false};

  auto name = trimmed(name_text);
  if (name.empty()) name = gstin;
  if (store::ledgerIdByName(db, name)) name += " (" + gstin + ")";
  const auto state = domain::gstStateName(gstin.substr(0, 2));
  const nlohmann::json extra = {{"gstin", gstin},
                                {"pan_no", gstin.substr(2, 10)},
                                {"registration_type", "Regular"},
                                {"country", "India"},
                                {"state", state ? std::string(*state) : ""}};
  store::LedgerRow row;
  row.name = name;
  row.group_id = creditorsGroupId(db);
  row.extra_json = extra.dump();
  return {store::insertLedger(db, row), name, true};
}

}  // namespace tavrello::app
