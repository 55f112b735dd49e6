#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "store/company_database.hpp"

namespace tavrello::app {

// The vouchers that do not count in the books yet: optional ones (drafts)
// and post-dated ones whose date has not come, and the physical stock
// counts beside them. A voucher leaves the list by the way it was entered:
// its entry screen alters it into a regular one.
class ProvisionalService {
 public:
  explicit ProvisionalService(store::CompanyDatabases& databases) : databases_(databases) {}

  // Vouchers dated from `from` to `to` (both required), every hub, by
  // date: `date`, `vch_type`, `parent_type`, `entry_mode` ("accounting" for the accounting voucher entry's), `vch_no`, `unique_id`,
  // `party_name`, `narration`, `amount`, `status`, `is_optional`,
  // `is_post_dated` (1/0). UserError for bad dates.
  nlohmann::json list(std::int64_t company_id, const std::string& from, const std::string& to) const;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
