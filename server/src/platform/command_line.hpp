#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/environment.hpp"

namespace tavrello::platform {

inline constexpr int kDefaultPort = 5000;

struct ServerOptions {
  int port = kDefaultPort;
  std::string host = "0.0.0.0";
  std::filesystem::path data_dir;            // resolved, absolute
  bool data_dir_given = false;               // by --data-dir or TAVRELLO_DATA_DIR
  std::optional<std::filesystem::path> default_data_dir;  // where data-path.json lives
  std::vector<std::string> extra_origins;    // TAVRELLO_ALLOWED_ORIGINS
  bool test_routes = false;                  // TAVRELLO_TEST_ROUTES=1
  bool show_help = false;
};

struct CommandLine {
  std::optional<ServerOptions> options;  // absent when `error` is set
  std::string error;                     // for the user, without usage text
};

// Flags win over environment variables, which win over defaults.
CommandLine parseCommandLine(const std::vector<std::string>& args, const EnvironmentLookup& env);

std::string usageText();

}  // namespace tavrello::platform
