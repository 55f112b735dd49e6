/*
 * Lists the provisional vouchers of a date range for the screen. It checks and normalises both
 * dates, reads the rows through the company's reader, and turns each row into JSON with a rupee
 * amount and 0/1 flags.
 */
#include "app/provisional_service.hpp"

#include "app/open_company.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "domain/money.hpp"
#include "store/statutory_store.hpp"

namespace tavrello::app {

nlohmann::json ProvisionalService::list(std::int64_t company_id, const std::string& from_text,
                                        const std::string& to_text) const {
  const auto from = reportDate(from_text, "from_date");
  const auto to = reportDate(to_text, "to_date");
  // reportDate gives an empty string for empty text, so this is where both ends are required; both
  // are normalised ISO text, so the comparison below orders them by date.
  if (from.empty() || to.empty()) refuseInput("Give the range: from_date and to_date.");
  if (from > to) refuseInput("The range must not end before it begins.");
  const auto company = openCompany(databases_, company_id);
  const auto rows = company->withReader([&](store::Database& db) { return store::provisionalVouchers(db, {from, to}); });
  nlohmann::json list = nlohmann::json::array();
  for (const auto& row : rows) {
    const bool optional = row.status == "optional";
    // An optional voucher also counts as post-dated when its post-dated flag is set.
    const bool post_dated = row.status == "post-dated" || (optional && row.post_dated_flag);
    list.push_back({{"date", row.date},
                    {"vch_type", row.type_name},
                    {"parent_type", row.kind},
                    {"entry_mode", row.entry_mode},
                    {"vch_no", row.vch_no},
                    {"unique_id", "VCH-" + std::to_string(row.voucher_id)},
                    {"party_name", row.party_name},
                    {"narration", row.narration},
                    {"amount", domain::toJsonRupees({row.total_paise})},
                    {"status", row.status},
                    {"is_optional", optional ? 1 : 0},
                    {"is_post_dated", post_dated ? 1 : 0}});
  }
  return list;
}

}  // namespace tavrello::app
