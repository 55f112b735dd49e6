#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "app/company_service.hpp"
#include "app/settings_service.hpp"

namespace tavrello::app {

// The e-way bill calls of invoice entry, through the portal account in
// the settings (eway_api_url, nicUsername and the sealed nicPassword).
class EwayService {
 public:
  EwayService(SettingsService& settings, CompanyService& companies, store::CompanyDatabases& databases)
      : settings_(settings), companies_(companies), databases_(databases) {}

  // Road distance in km between two 6-digit PIN codes. Throws UserError:
  // Invalid for a bad PIN code, Unavailable without a portal.
  int distanceKm(std::int64_t company_id, const std::string& from_pin, const std::string& to_pin);

  struct Generated {
    std::string ewb_no;
    std::string ewb_date;
    std::string valid_upto;
  };
  // Generates the e-way bill of an invoice about to be saved and keeps it
  // in the company's books (the e-way bill report reads it). `today` is
  // the document date sent to the portal (YYYY-MM-DD); `username` who asked.
  Generated generate(std::int64_t company_id, const std::string& invoice_no, std::int64_t distance_km,
                     const std::string& vehicle_no, const std::string& today, const std::string& username);

 private:
  SettingsService& settings_;
  CompanyService& companies_;
  store::CompanyDatabases& databases_;
};

// The vehicle number in the portal's form (upper case, no blanks or
// dashes: "MP09AB1234"), or empty when it is not a vehicle number.
std::string normalisedVehicleNumber(const std::string& typed);

}  // namespace tavrello::app
