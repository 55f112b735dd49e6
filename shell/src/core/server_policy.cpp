/*
 * Derives the server command from the shell's absolute path. The server is expected in the shell's
 * own folder, which also becomes its working directory.
 */
#include "core/server_policy.h"

namespace tavrello::shell {

std::optional<ServerCommand> server_command_for(std::string_view exe_path) {
  if (exe_path.empty() || exe_path.front() != '/' || exe_path.back() == '/') return std::nullopt;
  std::size_t slash = exe_path.rfind('/');
  // For example, "/opt/t/shell" gives "/opt/t", and "/shell" gives "/" with program
  // "/tavrello-server".
  std::string dir(slash == 0 ? std::string_view("/") : exe_path.substr(0, slash));
  std::string program = dir == "/" ? "/" + std::string(kServerProgramName)
                                   : dir + "/" + std::string(kServerProgramName);
  return ServerCommand{std::move(dir), std::move(program)};
}

}  // namespace tavrello::shell
