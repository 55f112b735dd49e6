#pragma once

#include "app/session.hpp"

namespace tavrello::app {

enum class EditRight { Add, Edit, Delete };

// Refuses (UserError Forbidden) unless the session may make this kind of
// change: an Admin always, a Staff user when the permissions record of the
// company file grants canAdd / canEdit / canDelete. The screens hide the
// buttons too, but only this check counts.
void requireEditRight(const Session& session, EditRight right);

}  // namespace tavrello::app
