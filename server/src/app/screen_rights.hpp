#pragma once

#include <string_view>

#include "app/session.hpp"

namespace tavrello::app {

// Whether the session may open the screen named `screen` (a name the user
// master grants, e.g. "DaybookReport"): an Admin always; a Staff user when
// the permissions record of the company file lists it in `screens`. The
// menu hides what this refuses, but only this check counts.
bool mayOpenScreen(const Session& session, std::string_view screen);

}  // namespace tavrello::app
