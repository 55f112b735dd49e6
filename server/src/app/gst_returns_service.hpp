#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "store/company_database.hpp"

namespace tavrello::app {

// What the GST returns screen asks for: the documents of a range (both
// sides, with the HSN summary), and the return files for the GST portal.
class GstReturnsService {
 public:
  explicit GstReturnsService(store::CompanyDatabases& databases) : databases_(databases) {}

  // {home_state, company_gstin, gstr1, gstr2, hsn_summary} of the vouchers
  // of status normal dated in [from, to] (both required) of the hub
  // ("ALL" or empty: every hub). UserError for bad dates or hub.
  nlohmann::json report(std::int64_t company_id, const std::string& from, const std::string& to,
                        const std::string& hub_text) const;

  struct ReturnFile {
    std::string file_name;  // GST_Return_{type}_{period}.json
    std::string body;       // the portal's file as it is uploaded
  };
  // `type`: GSTR1, IFF, GSTR3B or GSTR9. UserError for an unknown type, bad
  // dates, or a company without a GSTIN.
  ReturnFile returnFile(std::int64_t company_id, const std::string& type, const std::string& from,
                        const std::string& to, const std::string& hub_text) const;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
