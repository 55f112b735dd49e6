#pragma once

#include <string_view>

namespace tavrello::domain {

// Whether a settings field holds a secret (a password, an API key, a
// token): such values are encrypted at rest and never answered in clear.
// The named service fields, plus any name ending the way secret names do,
// so a secret the screens add later is protected without a code change.
bool isSecretSettingName(std::string_view name);

}  // namespace tavrello::domain
