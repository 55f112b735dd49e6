#pragma once
// How the shell finds, announces and stops the accounting server it runs beside itself.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tavrello::shell {

inline constexpr std::string_view kServerProgramName = "tavrello-server";

// Lines the shell writes; scripts and support staff look for them verbatim.
inline constexpr std::string_view kServerStartedLine = "✅ Tavrello Server Started Successfully!";
inline constexpr std::string_view kServerSetupFailedLine = "Failed to setup tavrello-server command";
inline constexpr std::string_view kServerSpawnFailedLine = "Failed to spawn sidecar server";
inline constexpr std::string_view kClosingLine =
    "🛑 Software Closing... stopping the Tavrello server.";

// How long the server gets to finish open writes after the polite stop request before it is
// killed. SQLite commits are short; three seconds covers a busy disk.
inline constexpr std::chrono::milliseconds kServerStopGrace{3000};

struct ServerCommand {
  std::string working_dir;  // the shell's own folder: the server is installed beside it
  std::string program;      // absolute path of the server executable
};

// The server command for a shell running from `exe_path` (an absolute path to the shell
// executable). nullopt when the path is not usable, e.g. empty or relative.
std::optional<ServerCommand> server_command_for(std::string_view exe_path);

}  // namespace tavrello::shell
