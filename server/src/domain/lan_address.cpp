/*
 * Filters address texts down to IPv4 addresses other than 0.x.x.x and 127.x.x.x, then orders them
 * by how likely each is to be on a local network.
 */
#include "domain/lan_address.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace tavrello::domain {
namespace {

std::optional<std::array<int, 4>> ipv4Parts(const std::string& text) {
  std::array<int, 4> parts{};
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d.%d.%d.%d%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail) != 4) {
    return std::nullopt;
  }
  for (const int part : parts) {
    if (part < 0 || part > 255) return std::nullopt;
  }
  return parts;
}

int likelihoodRank(const std::array<int, 4>& a) {
  if (a[0] == 192 && a[1] == 168) return 0;
  if (a[0] == 10) return 1;
  if (a[0] == 172 && a[1] >= 16 && a[1] <= 31) return 2;
  if (a[0] == 169 && a[1] == 254) return 4;
  return 3;
}

}  // namespace

std::vector<std::string> lanAddressesLikelyFirst(const std::vector<std::string>& addresses) {
  std::vector<std::pair<int, std::string>> ranked;
  for (const auto& address : addresses) {
    const auto parts = ipv4Parts(address);
    if (!parts || (*parts)[0] == 127 || (*parts)[0] == 0) continue;
    // Duplicates are judged by the text as given, and the first occurrence is kept.
    const bool seen = std::any_of(ranked.begin(), ranked.end(), [&](const auto& r) { return r.second == address; });
    if (!seen) ranked.emplace_back(likelihoodRank(*parts), address);
  }
  // The sort is stable, so addresses of equal rank keep the order they came in.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> ordered;
  for (auto& [rank, address] : ranked) ordered.push_back(std::move(address));
  return ordered;
}

}  // namespace tavrello::domain
