/*
 * Checks where profile_locations puts the web data, the web cache and the single-instance lock. It
 * is given an override folder and then the user's data, cache and runtime folders, in that order.
 * An override holds all three. Otherwise data and cache go under the user folders, and the lock
 * goes in the runtime folder, or in the data folder when there is none.
 */
#include "core/profile_paths.h"

#include <gtest/gtest.h>

namespace tavrello::shell {
namespace {

TEST(ProfileLocations, UseTheUsersDataCacheAndRuntimeFolders) {
  ProfileLocations p = profile_locations({"", "/home/u/.local/share", "/home/u/.cache", "/run/user/1000"});
  EXPECT_EQ(p.web_data_dir, "/home/u/.local/share/Tavrello/webdata");
  EXPECT_EQ(p.web_cache_dir, "/home/u/.cache/Tavrello");
  EXPECT_EQ(p.instance_lock, "/run/user/1000/tavrello-shell.lock");
}

TEST(ProfileLocations, LockInTheDataFolderWithoutARuntimeFolder) {
  ProfileLocations p = profile_locations({"", "/data/", "/cache", ""});
  EXPECT_EQ(p.web_data_dir, "/data/Tavrello/webdata");
  EXPECT_EQ(p.instance_lock, "/data/Tavrello/tavrello-shell.lock");
}

TEST(ProfileLocations, OverrideHoldsEverything) {
  ProfileLocations p = profile_locations({"/tmp/t1", "/home/u/.local/share", "/home/u/.cache", "/run/user/0"});
  EXPECT_EQ(p.web_data_dir, "/tmp/t1/webdata");
  EXPECT_EQ(p.web_cache_dir, "/tmp/t1/cache");
  EXPECT_EQ(p.instance_lock, "/tmp/t1/tavrello-shell.lock");
}

}  // namespace
}  // namespace tavrello::shell
