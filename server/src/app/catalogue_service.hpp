#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

#include "store/company_database.hpp"

namespace tavrello::app {

// The public catalogue of a company: what a buyer may see without logging
// in. Built from a list of allowed fields, so a field added to items later
// (a cost, a supplier) stays private until someone decides otherwise.
class CatalogueService {
 public:
  explicit CatalogueService(store::CompanyDatabases& databases) : databases_(databases) {}

  struct Catalogue {
    nlohmann::json items;  // [{item_id, item_name, item_group, item_category,
                           //   item_size, unit, hsn_code, gst_rate, rate, in_stock}]
    std::string company_name;
    std::string whatsapp_number;  // the profile's catalogue number
  };
  Catalogue publicCatalogue(std::int64_t company_id);

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
