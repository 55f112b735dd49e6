#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/company_service.hpp"
#include "app/session.hpp"
#include "app/settings_service.hpp"

namespace tavrello::app {

// What a user says went wrong, and where.
struct BugReport {
  std::string company_name;
  std::string screen_name;
  std::string user_role;
  std::string message;
};

// Bug reports from the users: each is one JSON file in the data folder's
// "bug-reports" folder (kept there for the support console to list), and
// is also e-mailed to the company's own mail account when mail is set up.
class BugReports {
 public:
  BugReports(std::filesystem::path data_dir, SettingsService& settings, bool plain_smtp_for_tests)
      : folder_(std::move(data_dir) / "bug-reports"), settings_(settings), plain_smtp_for_tests_(plain_smtp_for_tests) {}

  struct Filed {
    std::string id;     // the file's name without ".json"
    bool mailed = false;
    std::string message;  // for the user
  };
  // UserError Invalid for an empty or over-long text. The report is stored
  // before any mail is tried; a mail failure leaves it stored and says so.
  Filed file(std::int64_t company_id, const Session& session, const BugReport& report, std::int64_t now);

  // The company's stored reports, newest first.
  nlohmann::json list(std::int64_t company_id) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  bool mail(std::int64_t company_id, const nlohmann::json& record);

  std::filesystem::path folder_;
  SettingsService& settings_;
  bool plain_smtp_for_tests_;
};

}  // namespace tavrello::app
