#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

#include "store/company_database.hpp"

namespace tavrello::app {

// The comparative MIS: sales, purchases, direct and indirect expenses,
// gross and net profit, receipts and payments of each financial year and
// each of its months. The first six come from the ledgers' day totals and
// the stock's (valued as the final accounts value it), so a month's figures
// are that month's final accounts; receipts and payments are the amounts of
// the Receipt and Payment vouchers, read by voucher type and date.
class ComparativeMisService {
 public:
  explicit ComparativeMisService(store::CompanyDatabases& databases) : databases_(databases) {}

  // {data, fys, months}: data[parameter][year label] = {total, Apr ... Mar}.
  // The years run from the first with data (or `from_year`) to the last
  // (or `to_year`), named by their start year: 2024 -> "2024-25".
  nlohmann::json compare(std::int64_t company_id, std::optional<int> from_year, std::optional<int> to_year) const;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
