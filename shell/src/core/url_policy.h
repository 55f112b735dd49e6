#pragma once
// Which addresses the web view may show itself, which go to the user's browser, and which
// are refused. Pure string rules, so every platform variant applies the same ones.

#include <optional>
#include <string>
#include <string_view>

namespace tavrello::shell {

enum class NavigationTarget {
  InView,         // the embedded UI and the browser-internal schemes it uses (about:, blob:, data:)
  SystemBrowser,  // an http or https address: shown by the user's default browser instead
  Refused,        // anything else (file:, javascript:, mailto:, foreign custom schemes, ...)
};

// True for "app://ui" itself and every address below it.
bool is_app_page(std::string_view uri);

// True when `uri` is a well-formed absolute http or https address with a host, no user
// name or password, and no blanks or control characters; the only kind the page may ask
// the shell to open outside.
bool is_openable_in_browser(std::string_view uri);

NavigationTarget classify_navigation(std::string_view uri);

// The first address the window loads. `start_path` (a developer's deep link such as
// "/catalog/share/5") must be an absolute path of URL-safe characters; empty means the home
// page. Returns nullopt for a path that does not qualify.
std::optional<std::string> start_uri(std::string_view start_path);

}  // namespace tavrello::shell
