#pragma once

#include <string>
#include <vector>

namespace tavrello::domain {

// The addresses another PC of the office could reach this one at: every
// IPv4 address that is not loopback or unspecified, the likely one first
// (home and office networks: 192.168.x.x, then 10.x.x.x, then
// 172.16-31.x.x, then any other, link-local 169.254.x.x last), each once.
std::vector<std::string> lanAddressesLikelyFirst(const std::vector<std::string>& addresses);

}  // namespace tavrello::domain
