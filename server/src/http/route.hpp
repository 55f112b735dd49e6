#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.hpp"
#include "http/envelope.hpp"

namespace httplib {
struct Request;
}

namespace tavrello::http {

// Who may call a route. The guard enforces this from the route's
// declaration before the handler runs; handlers never check it themselves.
enum class Access {
  Public,       // anyone (the probe, the company list, login)
  MainPcOnly,   // a caller on this machine (loopback), or an Admin's token
  Token,        // any valid session token
  Admin,        // a valid session token whose role is "Admin"
};

// Where a route finds the company its call concerns.
enum class CompanyFrom {
  None,         // the call concerns no single company
  Token,        // the session token's company
  Query,        // the query key company_id
  Body,         // the JSON body field company_id
  LastSegment,  // the last path segment (/api/x/all/{company_id})
  BodyOrToken,  // the body's company_id when given, else the token's
  // A create-or-update call: without company_id in the body the call
  // concerns no company (creation, under `access`); with it, the company
  // is checked as for Body under `access_with_company`.
  OptionalBody,
};

enum class BodyKind {
  None,    // any body sent is read and ignored
  Json,    // application/json, parsed before the handler runs
  Upload,  // multipart/form-data; the part `upload_field` is streamed to a
           // work file in the data folder, removed after the handler
};

inline constexpr std::size_t kJsonBodyLimit = 8u * 1024 * 1024;
inline constexpr std::size_t kUploadBodyLimit = 512u * 1024 * 1024;

class RequestContext;
using Handler = std::function<Reply(const RequestContext&)>;

struct Route {
  std::string method;   // "GET", "POST", "PUT", "DELETE"
  std::string pattern;  // "/api/ledgers/:id"; ":name" matches one segment
  CompanyFrom company = CompanyFrom::None;
  Access access = Access::Token;
  BodyKind body = BodyKind::None;
  Handler handler;
  std::size_t body_limit = kJsonBodyLimit;
  Access access_with_company = Access::Admin;  // only for CompanyFrom::OptionalBody
  std::string upload_field{};                  // only for BodyKind::Upload
  // Screen gate: when not empty, a Staff caller must have at least one of
  // these screen names (as the user master grants them, e.g.
  // "DaybookReport") in permissions.screens, else 403. An Admin passes.
  // Only for Token routes that name a company. Set it with screenGated().
  std::vector<std::string> screens{};
};

// The route, open only to callers who may open one of `screens`.
inline Route screenGated(std::vector<std::string> screens, Route route) {
  route.screens = std::move(screens);
  return route;
}

// What a handler gets: the checked request. Everything in it has passed the
// route's guard.
class RequestContext {
 public:
  RequestContext(const httplib::Request& request, std::map<std::string, std::string> path_params, bool from_loopback)
      : request_(request), path_params_(std::move(path_params)), from_loopback_(from_loopback) {}

  std::string_view method() const;
  std::string_view path() const;
  std::string query(std::string_view name) const;  // empty when absent
  bool hasQuery(std::string_view name) const;
  std::string header(std::string_view name) const;
  const std::string& pathParam(const std::string& name) const;
  bool fromLoopback() const { return from_loopback_; }

  // Present on Token and Admin routes; on others only when a valid token
  // was sent that grants access to the call's company (if it has one). For
  // a call about another company than the token's, it is the same-named
  // user of that company.
  const std::optional<app::Session>& session() const { return session_; }
  // The company the call concerns, for routes that declare one.
  std::optional<std::int64_t> companyId() const { return company_id_; }
  // The parsed body of a Json route (null otherwise).
  const nlohmann::json& body() const { return body_; }
  // The uploaded file of an Upload route.
  const std::filesystem::path& uploadedFile() const { return uploaded_file_; }
  // The peer's address, for the log.
  std::string remoteAddress() const;

  // Filled in by the guard and the body reader, before the handler runs.
  void setSession(app::Session session) { session_ = std::move(session); }
  void clearSession() { session_.reset(); }
  void setUploadedFile(std::filesystem::path path) { uploaded_file_ = std::move(path); }
  void setCompanyId(std::int64_t id) { company_id_ = id; }
  void setBody(nlohmann::json body) { body_ = std::move(body); }

 private:
  const httplib::Request& request_;
  std::map<std::string, std::string> path_params_;
  bool from_loopback_;
  std::optional<app::Session> session_;
  std::optional<std::int64_t> company_id_;
  nlohmann::json body_;
  std::filesystem::path uploaded_file_;
};

}  // namespace tavrello::http
