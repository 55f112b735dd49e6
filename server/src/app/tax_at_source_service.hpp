#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "store/company_database.hpp"

namespace tavrello::app {

// The TDS register (tax deducted at source, Forms 26Q/24Q) and the TCS
// register (tax collected at source, Form 27EQ).
//
// A voucher is an entry of the TDS register when it touches a ledger
// marked `is_tds_deductible` (the deductee, or the expense that attracts
// the deduction) and posts to a TDS ledger: one under Duties & Taxes whose
// `duty_type` is "TDS", or whose name holds the word TDS. The tax is what
// the voucher credits to the TDS ledgers; the base is what it debits to
// every ledger outside Duties & Taxes (the gross bill or payment before
// the deduction, GST left out). TCS mirrors it on sales: `is_tcs_applicable`,
// TCS ledgers, and the base credited outside Duties & Taxes. The section
// is the tax ledger's `tds_section` / `tcs_section`, else the party's.
class TaxAtSourceService {
 public:
  explicit TaxAtSourceService(store::CompanyDatabases& databases) : databases_(databases) {}

  // Normal vouchers dated from `from` to `to` (YYYY-MM-DD, both required),
  // every hub: `tds` and `tcs` (entries by date), `tds_total`,
  // `tcs_total`, and `by_section` {tds, tcs}: per section the base and tax.
  // UserError for bad dates.
  nlohmann::json registers(std::int64_t company_id, const std::string& from, const std::string& to) const;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
