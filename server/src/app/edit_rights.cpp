/*
 * Enforces the add, edit and delete rights: an admin always passes, and any other session needs
 * its permissions JSON to hold the matching flag as a boolean true.
 */
#include "app/edit_rights.hpp"

#include <nlohmann/json.hpp>

#include "app/user_error.hpp"

namespace tavrello::app {
namespace {

const char* flagName(EditRight right) {
  switch (right) {
    case EditRight::Add:
      return "canAdd";
    case EditRight::Edit:
      return "canEdit";
    case EditRight::Delete:
      return "canDelete";
  }
  // Reached only for a value outside the three enumerators.
  return "canAdd";
}

const char* refusal(EditRight right) {
  switch (right) {
    case EditRight::Add:
      return "You do not have permission to add records. Ask an Admin.";
    case EditRight::Edit:
      return "You do not have permission to alter records. Ask an Admin.";
    case EditRight::Delete:
      return "You do not have permission to delete records. Ask an Admin.";
  }
  return "";
}

}  // namespace

void requireEditRight(const Session& session, EditRight right) {
  if (session.isAdmin()) return;
  // Parsed without exceptions: malformed text yields a discarded value that is not an object, so
  // the right is refused.
  const auto permissions = nlohmann::json::parse(session.permissions_json, nullptr, /*allow_exceptions=*/false);
  const char* flag = flagName(right);
  // Only a JSON boolean true grants the right: "true" as text or 1 is refused.
  const bool granted = permissions.is_object() && permissions.contains(flag) && permissions[flag].is_boolean() &&
                       permissions[flag].get<bool>();
  if (!granted) throw UserError(UserError::Kind::Forbidden, refusal(right));
}

}  // namespace tavrello::app
