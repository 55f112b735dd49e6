#include "http/origin_policy.hpp"

#include <algorithm>
#include <cctype>

#include "platform/network.hpp"

namespace tavrello::http {
namespace {

constexpr auto kRefreshInterval = std::chrono::seconds(5);

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

std::string asUrlHost(const std::string& address) {
  return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

// An address literal in 127.0.0.0/8, "[::1]" or an IPv4-mapped loopback;
// names never count, only the numeric forms the resolver cannot redirect.
bool isLoopbackLiteral(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
    if (host.find(':') == std::string_view::npos) return false;  // brackets are for IPv6 only
  }
  return platform::isLoopbackAddress(host);
}

// "http://127.0.0.2:5000" on this server's port: a page this server sent
// from one of the loopback addresses, which all name this machine.
bool isOwnLoopbackOrigin(std::string_view origin, int port) {
  constexpr std::string_view kScheme = "http://";
  if (!origin.starts_with(kScheme)) return false;
  const std::string_view authority = origin.substr(kScheme.size());
  const std::string port_suffix = ":" + std::to_string(port);
  if (!authority.ends_with(port_suffix)) return false;
  return isLoopbackLiteral(authority.substr(0, authority.size() - port_suffix.size()));
}

}  // namespace

std::string hostOfHostHeader(std::string_view value) {
  std::string_view host;
  if (!value.empty() && value.front() == '[') {
    const auto close = value.find(']');
    if (close == std::string_view::npos) return {};
    host = value.substr(0, close + 1);
    value.remove_prefix(close + 1);
    if (!value.empty() && value.front() != ':') return {};
  } else {
    const auto colon = value.find(':');
    host = value.substr(0, colon);
  }
  // "localhost." is the same name written fully qualified.
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  return lowerCase(host);
}

OriginPolicy::OriginPolicy(int port, std::vector<std::string> extra_origins)
    : port_(port), extra_origins_(std::move(extra_origins)) {
  std::lock_guard lock(mutex_);
  rebuild();
}

void OriginPolicy::rebuild() {
  std::set<std::string> hosts = {"localhost", "127.0.0.1", "[::1]"};
  const std::string host_name = lowerCase(platform::machineHostName());
  if (!host_name.empty()) {
    hosts.insert(host_name);
    hosts.insert(host_name + ".local");  // the name mDNS gives it on a LAN
  }
  for (const auto& address : platform::localInterfaceAddresses()) hosts.insert(lowerCase(asUrlHost(address)));

  std::set<std::string> origins = {std::string(kShellOrigin)};
  for (const auto& host : hosts) origins.insert("http://" + host + ":" + std::to_string(port_));
  for (const auto& origin : extra_origins_) origins.insert(lowerCase(origin));

  hosts_ = std::move(hosts);
  origins_ = std::move(origins);
  built_at_ = std::chrono::steady_clock::now();
}

void OriginPolicy::refreshIfStale() {
  if (std::chrono::steady_clock::now() - built_at_ >= kRefreshInterval) rebuild();
}

bool OriginPolicy::hostAllowed(std::string_view host_header) {
  const std::string host = hostOfHostHeader(host_header);
  if (host.empty()) return false;
  // The whole loopback range is this machine, not only 127.0.0.1: tests and
  // sandboxes reach the server as 127.0.0.2 and the like.
  if (isLoopbackLiteral(host)) return true;
  std::lock_guard lock(mutex_);
  if (hosts_.contains(host)) return true;
  refreshIfStale();
  return hosts_.contains(host);
}

bool OriginPolicy::originAllowed(std::string_view origin) {
  const std::string key = lowerCase(origin);
  if (isOwnLoopbackOrigin(key, port_)) return true;
  std::lock_guard lock(mutex_);
  if (origins_.contains(key)) return true;
  refreshIfStale();
  return origins_.contains(key);
}

}  // namespace tavrello::http
