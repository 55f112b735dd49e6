// The company's administration: the lock date, backups into a folder and
// their schedule, this PC's LAN address, the public catalogue, and the
// support console. Every call that changes something is the Admin's.

#include "app/user_error.hpp"
#include "domain/lan_address.hpp"
#include "http/json_body.hpp"
#include "http/routes.hpp"
#include "platform/clock.hpp"
#include "platform/network.hpp"

namespace tavrello::http {
namespace {

Reply supportAnswer(const app::SupportService::Outcome& outcome) {
  if (!outcome.healthy) return fail(outcome.message);
  return ok(outcome.data, outcome.message);
}

}  // namespace

std::vector<Route> adminRoutes(app::Services& services) {
  return {
      {"POST", "/api/settings/lock", CompanyFrom::BodyOrToken, Access::Admin, BodyKind::Json,
       [&services](const RequestContext& request) {
         const JsonFields fields(request.body());
         const auto lock = services.settings.lockBooks(*request.companyId(), fields.optionalText("lock_date").value_or(""),
                                                       request.session()->user, platform::unixSecondsNow());
         return ok({{"books_locked_till", lock}},
                   "🔒 Data locked up to " + lock +
                       ". No voucher dated on or before it can be saved, altered, cancelled or deleted.");
       }},

      // Other PCs of the office connect to one of these.
      {"GET", "/api/system/ip-address", CompanyFrom::None, Access::Admin, BodyKind::None,
       [](const RequestContext&) {
         const auto addresses = domain::lanAddressesLikelyFirst(platform::localInterfaceAddresses());
         if (addresses.empty()) return fail("This PC has no network address other than itself. Connect it to the office network.");
         return ok({{"ipAddress", addresses.front()}, {"addresses", addresses}}, "",
                   {{"ipAddress", addresses.front()}});
       }},

      // The schedule belongs to the installation; an Admin of any company
      // may read and set it.
      {"GET", "/api/system/backup-interval", CompanyFrom::None, Access::Admin, BodyKind::None,
       [&services](const RequestContext&) {
         const auto schedule = services.scheduled_backups.schedule();
         const nlohmann::json fields = {{"hours", schedule.hours},
                                        {"autoBackupPath", schedule.folder},
                                        {"folder_used", services.scheduled_backups.folder().string()}};
         return ok(fields, "", fields);
       }},

      {"POST", "/api/system/backup-interval", CompanyFrom::None, Access::Admin, BodyKind::Json,
       [&services](const RequestContext& request) {
         const JsonFields fields(request.body());
         const auto hours = fields.wholeNumber("hours");
         if (hours < 0 || hours > 24) app::refuseInput("The backup interval must be 0 (off), 2, 6, 12 or 24 hours.");
         services.scheduled_backups.setSchedule(static_cast<int>(hours), fields.optionalText("autoBackupPath").value_or(""));
         const auto folder = services.scheduled_backups.folder().string();
         return ok({{"hours", hours}, {"folder_used", folder}},
                   hours == 0 ? "Auto-backup is off. Use Backup Now to save a copy."
                              : "Auto-backup every " + std::to_string(hours) + " hours into " + folder + ".");
       }},

      // "Backup Now": one backup of the caller's company into the folder.
      {"GET", "/api/backup/auto", CompanyFrom::Token, Access::Admin, BodyKind::None,
       [&services](const RequestContext& request) {
         const auto name = services.scheduled_backups.backupNow(*request.companyId(), platform::unixSecondsNow());
         const auto folder = services.scheduled_backups.folder().string();
         return ok({{"file_name", name}, {"folder", folder}}, "✅ Backup saved: " + name + " in " + folder);
       }},

      // What a buyer sees: no costs, no parties, nothing else.
      {"GET", "/api/public/catalog/:company_id", CompanyFrom::LastSegment, Access::Public, BodyKind::None,
       [&services](const RequestContext& request) {
         auto catalogue = services.catalogue.publicCatalogue(*request.companyId());
         return ok(std::move(catalogue.items), "",
                   {{"whatsappNumber", catalogue.whatsapp_number}, {"companyName", catalogue.company_name}});
       }},

      // No cloud catalogue service is reachable from this installation; the
      // screen is told so plainly rather than pretending it synced.
      {"POST", "/api/cloud/sync-catalog", CompanyFrom::BodyOrToken, Access::Admin, BodyKind::Json,
       [](const RequestContext&) {
         return fail("No cloud catalogue service is configured on this server, so the catalogue was not published.",
                     503);
       }},

      {"GET", "/api/admin/db-health", CompanyFrom::Token, Access::Admin, BodyKind::None,
       [&services](const RequestContext& request) { return ok(services.support.health(*request.companyId())); }},

      {"POST", "/api/admin/repair-db", CompanyFrom::BodyOrToken, Access::Admin, BodyKind::Json,
       [&services](const RequestContext& request) {
         return supportAnswer(
             services.support.repair(*request.companyId(), *request.session(), platform::unixSecondsNow()));
       }},

      {"POST", "/api/admin/clean-ghost", CompanyFrom::Token, Access::Admin, BodyKind::None,
       [&services](const RequestContext& request) {
         return supportAnswer(
             services.support.cleanGhosts(*request.companyId(), *request.session(), platform::unixSecondsNow()));
       }},
  };
}

}  // namespace tavrello::http
