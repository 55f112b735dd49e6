/*
 * Converts between a client's company profile record and the key-value entries stored in
 * company_info. profileFromRecord pulls each known field through textOf, then normalises and
 * checks it, and gathers every unrecognised key into extra. profileEntries flattens the fields
 * plus the extra blob for storage. profileRecord goes the other way: it starts from the stored
 * blob and lays the known fields, the defaults and the id over it.
 */
#include "app/company_profile.hpp"

#include <algorithm>
#include <set>

#include "app/user_error.hpp"
#include "domain/calendar.hpp"
#include "domain/gstin.hpp"
#include "store/company_schema.hpp"

namespace tavrello::app {
namespace {

constexpr std::size_t kMaxFieldLength = 2000;
constexpr std::size_t kMaxGstinLength = 15;

// Keys of a client's record that are not profile data: the id travels
// beside it, the admin login only at creation, the rest are computed.
const std::set<std::string, std::less<>>& notProfileData() {
  // These keys are neither checked as profile fields nor kept in extra, so an admin password sent
  // with the record is never stored with the profile.
  static const std::set<std::string, std::less<>> keys = {
      "company_id", "admin_username", "admin_password", "financial_year", "total_years"};
  return keys;
}

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Text fields may come as numbers (a PIN code or account number typed into
// a number input); null means empty.
std::string textOf(const nlohmann::json& record, std::string_view name) {
  // A missing or null field reads as empty, and an integer becomes its decimal digits. Any other
  // type, such as a float, boolean or object, is refused. The 2000 limit is checked before
  // trimming, so padding counts toward it.
  const auto found = record.find(name);
  if (found == record.end() || found->is_null()) return {};
  std::string text;
  if (found->is_string()) {
    text = found->get<std::string>();
  } else if (found->is_number_integer()) {
    text = found->dump();
  } else {
    refuseInput("The field '" + std::string(name) + "' must be text.");
  }
  if (text.size() > kMaxFieldLength) refuseInput("The field '" + std::string(name) + "' is too long.");
  // The address keeps its surrounding whitespace, such as line breaks. Every other field is
  // trimmed of spaces, tabs and line ends.
  return name == "address" ? text : trimmed(text);
}

}  // namespace

const std::vector<std::string_view>& profileFieldNames() {
  static const std::vector<std::string_view> names = {
      "company_name", "company_type", "books_begin_from", "address",    "country",
      "state",        "pincode",      "gstin",            "email",      "whatsapp_no",
      "bank_name",    "account_no",   "ifsc_code",
  };
  return names;
}

CompanyProfile profileFromRecord(const nlohmann::json& record) {
  if (!record.is_object()) refuseInput("The company details must be a JSON object.");
  CompanyProfile profile;
  // Each of the thirteen known fields gets an entry, empty when absent, so the checks and storage
  // below see all of them.
  for (const auto name : profileFieldNames()) profile.fields[std::string(name)] = textOf(record, name);
  auto& fields = profile.fields;

  if (fields["company_name"].empty()) refuseInput("Company Name is required.");
  if (fields["books_begin_from"].empty()) refuseInput("Books Beginning Date is required.");
  const auto begins = domain::parseIsoDate(fields["books_begin_from"]);
  if (!begins) refuseInput("The books beginning date must be a date written YYYY-MM-DD.");
  // The date is rewritten as formatIsoDate writes it, so the stored form is uniform whatever
  // parseIsoDate accepted.
  fields["books_begin_from"] = domain::formatIsoDate(*begins);

  auto& type = fields["company_type"];
  if (type.empty()) type = "Trading";
  if (std::find(std::begin(kCompanyTypes), std::end(kCompanyTypes), type) == std::end(kCompanyTypes)) {
    refuseInput("The company type must be Trading, Manufacturing or Non-Trading.");
  }
  auto& gstin = fields["gstin"];
  // The GSTIN is uppercased before the length and validity checks and is stored uppercased.
  std::transform(gstin.begin(), gstin.end(), gstin.begin(), [](unsigned char c) { return std::toupper(c); });
  if (gstin.size() > kMaxGstinLength) refuseInput("The GSTIN can have at most 15 characters.");
  if (fields["country"].empty()) fields["country"] = "India";
  // Outside India the field holds the company's own tax number (VAT, EIN).
  const auto problem = fields["country"] == "India" ? domain::checkRegisteredGstin(gstin) : domain::GstinProblem::None;
  if (problem != domain::GstinProblem::None) {
    refuseInput("The company's GSTIN " + gstin + " is not valid: " + domain::gstinProblemMessage(problem));
  }

  for (const auto& [key, value] : record.items()) {
    const bool known = std::find(profileFieldNames().begin(), profileFieldNames().end(), key) !=
                       profileFieldNames().end();
    // Extra values keep their JSON type, unlike the known fields, which are always strings.
    if (!known && !notProfileData().contains(key)) profile.extra[key] = value;
  }
  return profile;
}

nlohmann::json profileRecord(std::int64_t company_id, const std::map<std::string, std::string>& info) {
  nlohmann::json record = nlohmann::json::object();
  if (const auto extra = info.find(std::string(store::kProfileExtraKey)); extra != info.end()) {
    auto parsed = nlohmann::json::parse(extra->second, nullptr, /*allow_exceptions=*/false);
    // A missing, unparsable or non-object blob leaves the record empty instead of throwing.
    if (parsed.is_object()) record = std::move(parsed);
  }
  for (const auto name : profileFieldNames()) {
    const auto found = info.find(std::string(name));
    // Known fields overwrite any key of the same name from the blob, and absent ones become empty
    // strings.
    record[std::string(name)] = found != info.end() ? found->second : "";
  }
  if (record["company_type"] == "") record["company_type"] = "Trading";
  if (record["country"] == "") record["country"] = "India";
  // The id is set last, so it always comes from the argument.
  record["company_id"] = company_id;
  return record;
}

std::map<std::string, std::string> profileEntries(const CompanyProfile& profile) {
  auto entries = profile.fields;
  // The blob is stored even when extra is empty, as "{}", so each save replaces the previous one.
  entries[std::string(store::kProfileExtraKey)] = profile.extra.dump();
  return entries;
}

}  // namespace tavrello::app
