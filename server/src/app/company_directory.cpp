/*
 * Builds the login page's company list by scanning the data folder for company files and reading a
 * summary of each one. Each summary's info map is read through entry, which replaces missing or
 * empty values with fallbacks. The books beginning date and today's date together give the
 * financial year and the count of years shown.
 */
#include "app/company_directory.hpp"

#include "platform/log.hpp"
#include "store/company_files.hpp"
#include "store/company_schema.hpp"
#include "store/sqlite.hpp"

namespace tavrello::app {
namespace {

// Returns the stored value, or fallback when the key is absent or its value is empty, so an empty
// stored string never reaches the client.
std::string entry(const std::map<std::string, std::string>& info, std::string_view key,
                  std::string_view fallback = "") {
  const auto found = info.find(std::string(key));
  return found != info.end() && !found->second.empty() ? found->second : std::string(fallback);
}

}  // namespace

nlohmann::json CompanyDirectory::list(const domain::Date& today) const {
  nlohmann::json companies = nlohmann::json::array();
  for (const auto& file : store::findCompanyFiles(data_dir_)) {
    store::CompanyFileSummary summary;
    try {
      summary = store::inspectCompanyFile(file.path);
    } catch (const store::StoreError& e) {
      platform::logWarning("skipping " + file.path.filename().string() + ", not a usable company file: " + e.what());
      continue;
    }
    // A file without a books beginning date (made by an early build) is
    // shown as beginning in the current financial year.
    const auto begins = domain::parseIsoDate(entry(summary.info, store::kBooksBeginKey))
                            .value_or(domain::financialYearBeginning(today));
    const auto span = domain::booksSpan(begins, today);
    companies.push_back({
        {"company_id", file.company_id},
        {"company_name", summary.company_name},
        {"company_type", entry(summary.info, store::kCompanyTypeKey, "Trading")},
        {"books_begin_from", domain::formatIsoDate(begins)},
        {"financial_year", span.financial_year},
        {"total_years", span.total_years},
        {"state", entry(summary.info, "state")},
        {"country", entry(summary.info, "country", "India")},
        {"gstin", entry(summary.info, "gstin")},
    });
  }
  return companies;
}

}  // namespace tavrello::app
