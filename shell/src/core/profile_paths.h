#pragma once
// Where the shell keeps the web view's storage, its cache and its single-instance lock.

#include <string>
#include <string_view>

namespace tavrello::shell {

// Second copies are refused because both would start a server on port 5000 and the web
// views would not see each other's local storage.
inline constexpr std::string_view kAlreadyRunningTitle = "Tavrello is already running";
inline constexpr std::string_view kAlreadyRunningHint = "Switch to the open Tavrello window.";

struct ProfileInputs {
  std::string override_dir;    // TAVRELLO_SHELL_PROFILE_DIR; when set, everything lives below it
  std::string user_data_dir;   // $XDG_DATA_HOME, else ~/.local/share
  std::string user_cache_dir;  // $XDG_CACHE_HOME, else ~/.cache
  std::string runtime_dir;     // $XDG_RUNTIME_DIR; may be empty
};

struct ProfileLocations {
  std::string web_data_dir;   // local storage, IndexedDB: must persist between launches
  std::string web_cache_dir;
  std::string instance_lock;  // file locked by the running copy
};

ProfileLocations profile_locations(const ProfileInputs& in);

}  // namespace tavrello::shell
