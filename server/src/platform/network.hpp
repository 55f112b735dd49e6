#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrello::platform {

// Textual addresses of every local interface (IPv4 dotted, IPv6 without
// brackets or zone), loopback included.
std::vector<std::string> localInterfaceAddresses();

// This machine's host name, or empty when it has none.
std::string machineHostName();

// 127.0.0.0/8, ::1 and IPv4-mapped loopback.
bool isLoopbackAddress(std::string_view address);

// True when binding host:port fails because something else listens there.
// Used after a failed bind to tell "port taken" from other failures.
bool isPortInUse(const std::string& host, int port);

}  // namespace tavrello::platform
