#include "app/company_directory.hpp"

#include "platform/log.hpp"
#include "store/company_files.hpp"
#include "store/sqlite.hpp"

namespace tavrello::app {

std::vector<CompanySummary> CompanyDirectory::list() const {
  std::vector<CompanySummary> companies;
  for (const auto& file : store::findCompanyFiles(data_dir_)) {
    try {
      const auto summary = store::inspectCompanyFile(file.path);
      companies.push_back({file.company_id, summary.company_name});
    } catch (const store::StoreError& e) {
      platform::logWarning("skipping " + file.path.filename().string() + ", not a usable company file: " + e.what());
    }
  }
  return companies;
}

}  // namespace tavrello::app
