#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Price lists: per price level (Wholesale, Retail...) and applicable date,
// a rate and a fixed discount percent for items. A list is whole: from its
// applicable date until the level's next list, its rates are the level's.
class PriceListService {
 public:
  explicit PriceListService(store::CompanyDatabases& databases) : databases_(databases) {}

  // [{level_name}]: the levels that have a list or that a party names.
  nlohmann::json levels(std::int64_t company_id) const;

  // {rows, applicable_date}: every item with its standard rate and the
  // level's custom_rate and discount from the list in force on `date`
  // (today when empty), or the level's latest list when none has begun by
  // then; without any list, zeros and an empty applicable_date.
  nlohmann::json list(std::int64_t company_id, const std::string& level, const std::string& date) const;

  // Body {price_level, applicable_date, items_data: [{item_id, custom_rate,
  // discount}]}: replaces the level's list of that date. Answers the
  // message. Refuses an unknown item, a rate below zero, a discount outside
  // 0-100 and an item twice, with nothing written.
  std::string save(std::int64_t company_id, const Session& session, const nlohmann::json& body);

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
