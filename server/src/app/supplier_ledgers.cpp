#include "app/supplier_ledgers.hpp"

#include <algorithm>
#include <cctype>

#include "app/open_company.hpp"
#include "app/record_fields.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "domain/gstin.hpp"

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

}  // namespace

std::optional<SupplierLedgers::Found> SupplierLedgers::find(std::int64_t company_id, const std::string& gstin) const {
  const auto wanted = upperTrimmed(gstin);
  if (wanted.empty()) return std::nullopt;
  return openCompany(databases_, company_id)->withReader([&](store::Database& db) -> std::optional<Found> {
    const auto classes = LedgerClasses::load(db);
    std::optional<Found> party;
    for (const auto& ledger : classes.ledgers()) {
      if (!classes.debtorOrCreditor(ledger.id) || gstinOf(ledger) != wanted) continue;
      if (classes.under(ledger.id, "sundry_creditors")) return Found{ledger.id, ledger.name, false};
      if (!party) party = Found{ledger.id, ledger.name, false};
    }
    return party;
  });
}

SupplierLedgers::Found SupplierLedgers::findOrCreate(std::int64_t company_id, const Session& session,
                                                     const Supplier& supplier) {
  const auto gstin = upperTrimmed(supplier.gstin);
  if (const auto problem = domain::checkGstin(gstin); problem != domain::GstinProblem::None) {
    refuseInput("The supplier's GSTIN '" + gstin + "' is not valid: " + domain::gstinProblemMessage(problem));
  }
  if (auto found = find(company_id, gstin)) return *found;

  auto name = trimmed(supplier.name);
  if (name.empty()) name = gstin;
  const bool taken = openCompany(databases_, company_id)->withReader(
      [&](store::Database& db) { return store::ledgerIdByName(db, name).has_value(); });
  if (taken) name += " (" + gstin + ")";
  const auto state = domain::gstStateName(gstin.substr(0, 2));
  nlohmann::json body = {{"ledger_name", name},
                         {"group_name", "Sundry Creditors"},
                         {"gstin", gstin},
                         {"pan_no", gstin.substr(2, 10)},
                         {"registration_type", "Regular"},
                         {"country", "India"},
                         {"state", state ? std::string(*state) : ""},
                         {"address", trimmed(supplier.address)},
                         {"city", trimmed(supplier.city)},
                         {"pincode", trimmed(supplier.pincode)}};
  const auto id = masters_.createLedger(company_id, session, body);
  return {id, name, true};
}

}  // namespace tavrello::app
