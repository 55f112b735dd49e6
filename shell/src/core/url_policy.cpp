#include "core/url_policy.h"

#include <algorithm>
#include <cctype>

namespace tavrello::shell {
namespace {

// Longer addresses are refused before any parsing.
constexpr std::size_t kLongestOpenableUri = 8192;

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (lower(text[i]) != lower(prefix[i])) return false;
  return true;
}

// The scheme before ':' in lower case, or empty when `uri` does not start with a valid one.
std::string scheme_of(std::string_view uri) {
  // Empty means no colon or an empty scheme. A scheme must start with a letter and hold only
  // letters, digits, '+', '-' or '.', so "1http:" or "ht tp:" give empty.
  std::size_t colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  if (!std::isalpha(static_cast<unsigned char>(uri[0]))) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    char c = uri[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    scheme.push_back(lower(c));
  }
  return scheme;
}

bool has_blank_or_control(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    // The space character is included, so an address with an unescaped space is refused.
    return u <= 0x20 || u == 0x7f;
  });
}

bool is_path_char(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  // Letters, digits and these punctuation marks are the only characters a start path may contain;
  // quotes, '<' or spaces disqualify it.
  return std::string_view("-._~%/:@!$&'()*+,;=?#").find(c) != std::string_view::npos;
}

}  // namespace

bool is_app_page(std::string_view uri) {
  constexpr std::string_view kOrigin = "app://ui";
  if (!starts_with_nocase(uri, kOrigin)) return false;
  // "app://ui" must end the authority: "app://ui.example/" or "app://ui@x/" are other places.
  if (uri.size() == kOrigin.size()) return true;
  char next = uri[kOrigin.size()];
  return next == '/' || next == '?' || next == '#';
}

bool is_openable_in_browser(std::string_view uri) {
  if (uri.size() > kLongestOpenableUri || has_blank_or_control(uri)) return false;
  if (uri.find('\\') != std::string_view::npos) return false;
  std::string scheme = scheme_of(uri);
  if (scheme != "http" && scheme != "https") return false;

  // Skips "scheme:"; the lower-cased scheme has the same length as its text in uri.
  std::string_view rest = uri.substr(scheme.size() + 1);
  if (rest.substr(0, 2) != "//") return false;
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // Credentials in a link are a classic way to disguise where it leads; the UI never needs them.
  if (authority.find('@') != std::string_view::npos) return false;

  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {  // IPv6 literal
    std::size_t close = authority.find(']');
    // close == 1 rejects an empty "[]". The brackets stay in host, and only ":port" may follow the
    // ']'.
    if (close == std::string_view::npos || close == 1) return false;
    host = authority.substr(0, close + 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return false;
      port = after.substr(1);
    }
  } else if (std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return false;
  if (!std::all_of(port.begin(), port.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return false;
  return port.size() <= 5;
}

NavigationTarget classify_navigation(std::string_view uri) {
  if (is_app_page(uri)) return NavigationTarget::InView;
  std::string scheme = scheme_of(uri);
  // about:blank hosts print windows; blob: and data: carry files the UI generates itself.
  if (scheme == "about" || scheme == "blob" || scheme == "data") return NavigationTarget::InView;
  // Any other address that passes the http(s) checks opens outside; every other scheme, and any
  // malformed address, is refused.
  if (is_openable_in_browser(uri)) return NavigationTarget::SystemBrowser;
  return NavigationTarget::Refused;
}

std::optional<std::string> start_uri(std::string_view start_path) {
  if (start_path.empty()) return std::string("app://ui/");
  if (start_path.front() != '/' || start_path.substr(0, 2) == "//") return std::nullopt;
  if (!std::all_of(start_path.begin(), start_path.end(), is_path_char)) return std::nullopt;
  return "app://ui" + std::string(start_path);
}

}  // namespace tavrello::shell
