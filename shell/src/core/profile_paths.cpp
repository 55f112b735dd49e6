#include "core/profile_paths.h"

namespace tavrello::shell {
namespace {

constexpr std::string_view kLockFileName = "tavrello-shell.lock";

std::string join(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (out.empty() || out.back() != '/') out.push_back('/');
  out.append(name);
  return out;
}

}  // namespace

ProfileLocations profile_locations(const ProfileInputs& in) {
  if (!in.override_dir.empty()) {
    return {join(in.override_dir, "webdata"), join(in.override_dir, "cache"),
            join(in.override_dir, kLockFileName)};
  }
  std::string app_data = join(in.user_data_dir, "Tavrello");
  // The runtime folder is per user and emptied at logout, so a lock there never goes stale;
  // without one the data folder still gives one lock per user.
  std::string lock = in.runtime_dir.empty() ? join(app_data, kLockFileName)
                                            : join(in.runtime_dir, kLockFileName);
  return {join(app_data, "webdata"), join(in.user_cache_dir, "Tavrello"), std::move(lock)};
}

}  // namespace tavrello::shell
