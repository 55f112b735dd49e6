#pragma once

#include <memory>
#include <string>

namespace tavrello::platform {

struct EwayBillRequest {
  std::string supplier_gstin;  // the company's GSTIN, may be empty
  std::string document_no;
  std::string document_date;   // YYYY-MM-DD
  int distance_km = 0;
  std::string vehicle_no;      // upper case, no blanks
};

struct EwayBillIssued {
  std::string ewb_no;
  std::string ewb_date;     // as the portal wrote it
  std::string valid_upto;   // as the portal wrote it
};

// The e-way bill portal. Each call throws OutsideServiceError with a
// message for the user when the portal cannot answer.
class EwayBillPortal {
 public:
  virtual ~EwayBillPortal() = default;
  // Road distance between two PIN codes in kilometres.
  virtual int distanceKm(const std::string& from_pin, const std::string& to_pin) = 0;
  virtual EwayBillIssued generate(const EwayBillRequest& request) = 0;
};

struct EwayPortalAccount {
  std::string url;       // base address of the portal's JSON interface
  std::string username;  // the Govt API account
  std::string password;  // in clear, only in memory
};

// The portal client (a GST suvidha provider's JSON interface):
//   POST {url}/distance {"from_pin", "to_pin"} -> {"distance"}
//   POST {url}/generate {"gstin", "doc_no", "doc_date", "distance",
//                        "vehicle_no"} -> {"ewb_no", "ewb_date", "valid_upto"}
// with the account as HTTP basic authorisation. A refusal carries
// "message" (or "error"), which is shown to the user.
std::unique_ptr<EwayBillPortal> makeEwayPortalClient(EwayPortalAccount account);

}  // namespace tavrello::platform
