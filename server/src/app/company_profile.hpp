#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavrello::app {

// The company profile record: name, nature, books beginning, address, tax
// number, contacts and bank details. Known fields are kept one per entry of
// the company_info table; fields this program does not know are kept
// together and answered back unchanged.
struct CompanyProfile {
  std::map<std::string, std::string> fields;      // known fields, checked and normalised
  nlohmann::json extra = nlohmann::json::object();  // unknown fields
};

inline constexpr std::string_view kCompanyTypes[] = {"Trading", "Manufacturing", "Non-Trading"};

// The known text fields, in the order the profile form shows them.
const std::vector<std::string_view>& profileFieldNames();

// Reads and checks a client's profile record. Throws UserError(Invalid)
// naming the first problem: a missing company name or books beginning date,
// an unknown company type, a GSTIN over 15 characters, a field of a type
// that is not text.
CompanyProfile profileFromRecord(const nlohmann::json& record);

// The profile as answered to the client, from the stored company_info
// entries (secrets such as the PIN hash are never part of it).
nlohmann::json profileRecord(std::int64_t company_id, const std::map<std::string, std::string>& info);

// The stored entries a profile becomes (known fields plus the extra ones).
std::map<std::string, std::string> profileEntries(const CompanyProfile& profile);

}  // namespace tavrello::app
