// Company backups (".tav"): export and restore.

#include "http/routes.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"

namespace tavrello::http {

std::vector<Route> backupRoutes(app::Services& services) {
  return {
      // The one answer that is not the JSON envelope: the backup file itself.
      {"GET", "/api/backup/export", CompanyFrom::Query, Access::Admin, BodyKind::None,
       [&services](const RequestContext& request) {
         auto backup = services.backups.exportCompany(*request.companyId(), platform::unixSecondsNow());
         Reply reply;
         reply.content_type = "application/octet-stream";
         reply.body = std::move(backup.bytes);
         reply.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + backup.file_name + "\"");
         return reply;
       }},

      // The login page restores before anybody can log in (main PC only);
      // from another PC an Admin's token is needed.
      {"POST", "/api/backup/import", CompanyFrom::None, Access::MainPcOnly, BodyKind::Upload,
       [&services](const RequestContext& request) {
         const auto restored = services.backups.importBackup(request.uploadedFile());
         return ok({{"company_id", restored.company_id}, {"company_name", restored.company_name}},
                   "✅ Backup restored as a new company: " + restored.company_name + " (Company_" +
                       std::to_string(restored.company_id) + ".db).");
       },
       kUploadBodyLimit, Access::Admin, "backupFile"},
  };
}

}  // namespace tavrello::http
