/*
 * Builds the public catalogue under one reader call. Each item gets its id, name, group, the
 * allowed extra fields, a rate and an in-stock flag, and the company name and WhatsApp number come
 * from company info. An extra_json that fails to parse or is not an object yields empty strings
 * and a rate of 0.
 */
#include "app/catalogue_service.hpp"

#include "app/open_company.hpp"
#include "store/books_store.hpp"
#include "store/company_schema.hpp"
#include "store/masters_store.hpp"

namespace tavrello::app {
namespace {

// Item fields a buyer may see. The selling rate is `opening_value`; the
// purchase price and the opening stock's rate are costs and stay out.
constexpr const char* kPublicItemFields[] = {"item_category", "item_size", "unit", "hsn_code", "gst_rate"};

}  // namespace

CatalogueService::Catalogue CatalogueService::publicCatalogue(std::int64_t company_id) {
  const auto company = openCompany(databases_, company_id);
  return company->withReader([](store::Database& db) {
    Catalogue catalogue;
    const auto stock = store::itemStockTotals(db);
    catalogue.items = nlohmann::json::array();
    for (const auto& item : store::listItems(db)) {
      const auto extra = nlohmann::json::parse(item.extra_json, nullptr, /*allow_exceptions=*/false);
      nlohmann::json row = {{"item_id", item.id}, {"item_name", item.name}, {"item_group", item.group_name}};
      for (const char* field : kPublicItemFields) {
        // A missing field is set to "" rather than left out, so every row has the same keys.
        row[field] = extra.is_object() && extra.contains(field) ? extra[field] : nlohmann::json("");
      }
      const auto rate = extra.is_object() ? extra.find("opening_value") : extra.end();
      // The rate is passed on only when it is a number or a string; anything else becomes 0.
      row["rate"] = extra.is_object() && rate != extra.end() && (rate->is_number() || rate->is_string())
                        ? *rate
                        : nlohmann::json(0);
      const auto found = stock.find(item.id);
      // In stock only when the stock total is positive; zero, negative or no stock row all give
      // false.
      row["in_stock"] = found != stock.end() && found->second > 0;
      catalogue.items.push_back(std::move(row));
    }
    // Missing company info becomes empty strings.
    catalogue.company_name = store::readCompanyInfo(db, "company_name").value_or("");
    catalogue.whatsapp_number = store::readCompanyInfo(db, "whatsapp_no").value_or("");
    return catalogue;
  });
}

}  // namespace tavrello::app
