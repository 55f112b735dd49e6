/*
 * Checks that server_command_for finds a program named tavrello-server in the shell executable's
 * own folder and sets that folder as its working directory. Spaces in the folder name and the root
 * folder work too. The test also pins the exact text of the status lines.
 */
#include "core/server_policy.h"

#include <gtest/gtest.h>

namespace tavrello::shell {
namespace {

TEST(ServerCommand, IsTheServerBesideTheShell) {
  struct Case {
    const char* exe;
    const char* dir;
    const char* program;
  };
  const Case cases[] = {
      {"/opt/tavrello/bin/tavrello", "/opt/tavrello/bin", "/opt/tavrello/bin/tavrello-server"},
      {"/home/ravi/My Apps/tavrello", "/home/ravi/My Apps", "/home/ravi/My Apps/tavrello-server"},
      {"/tavrello", "/", "/tavrello-server"},
  };
  for (const Case& c : cases) {
    auto command = server_command_for(c.exe);
    ASSERT_TRUE(command.has_value()) << c.exe;
    EXPECT_EQ(command->working_dir, c.dir);
    EXPECT_EQ(command->program, c.program);
  }
}

TEST(ServerCommand, CannotBeFormedFromAnUnusablePath) {
  // An empty path, a bare or relative name, or a path ending in a slash gives no command: none of
  // them has both an absolute folder and a file name.
  for (const char* exe : {"", "tavrello", "bin/tavrello", "/opt/tavrello/"})
    EXPECT_FALSE(server_command_for(exe).has_value()) << exe;
}

TEST(ServerPolicy, AnnouncesWithTheFixedTexts) {
  EXPECT_EQ(kServerStartedLine, "✅ Tavrello Server Started Successfully!");
  EXPECT_EQ(kServerSetupFailedLine, "Failed to setup tavrello-server command");
  EXPECT_EQ(kServerSpawnFailedLine, "Failed to spawn sidecar server");
  EXPECT_TRUE(kClosingLine.starts_with("🛑 Software Closing..."));
}

}  // namespace
}  // namespace tavrello::shell
