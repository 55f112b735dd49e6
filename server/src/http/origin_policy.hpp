#pragma once

#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tavrello::http {

// Who may talk to the server from a browser, and under which name.
//
// Host: the Host header must name this machine (localhost, a loopback or
// local interface address, or the host name). A web page elsewhere that
// points its own DNS name at this machine ("DNS rebinding") then gets a 403
// instead of the books.
//
// Origin (CORS): the desktop shell's origin app://ui, the server's own
// origins on its port (its page at /app/ as a browser on this PC or on
// another PC of the LAN loads it: by host name, by any of its interface
// addresses, by any loopback address), and the extra origins from
// TAVRELLO_ALLOWED_ORIGINS.
// Any other page in a browser is refused, and preflights are answered only
// for the allowed ones.
class OriginPolicy {
 public:
  OriginPolicy(int port, std::vector<std::string> extra_origins);

  bool hostAllowed(std::string_view host_header);
  bool originAllowed(std::string_view origin);

  static constexpr std::string_view kShellOrigin = "app://ui";

 private:
  // The machine's addresses change (DHCP, Wi-Fi); the cached list is
  // reloaded when a name misses, at most once per refresh interval so a
  // stream of bad requests cannot turn into a stream of getifaddrs calls.
  void refreshIfStale();
  void rebuild();

  const int port_;
  const std::vector<std::string> extra_origins_;
  std::mutex mutex_;
  std::set<std::string> hosts_;    // lower case, IPv6 in brackets
  std::set<std::string> origins_;  // lower case
  std::chrono::steady_clock::time_point built_at_{};
};

// The host part of a Host header value: "[::1]:5000" -> "[::1]",
// "Example.LAN:5000" -> "example.lan". Empty when malformed.
std::string hostOfHostHeader(std::string_view host_header);

}  // namespace tavrello::http
