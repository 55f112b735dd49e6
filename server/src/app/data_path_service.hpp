#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavrello::app {

// The data folder seen from the login page: where the server keeps its
// companies now, the folders a person can browse to choose another, and
// remembering the choice for the next start. Every path from a client is
// checked as text, then again after symbolic links are resolved, before
// any other file call uses it.
class DataPathService {
 public:
  // `pointer_dir` is the default data folder, where the choice is kept
  // (absent when the environment names no home); `home` the user's home.
  DataPathService(std::filesystem::path current, std::optional<std::filesystem::path> pointer_dir,
                  std::optional<std::filesystem::path> home)
      : current_(std::move(current)), pointer_dir_(std::move(pointer_dir)), home_(std::move(home)) {}

  std::string currentPath() const { return current_.string(); }

  struct Listing {
    std::vector<std::string> folders;  // names; full paths for the starting list
    std::string current_path;          // the folder listed; empty for the starting list
  };
  // An empty path lists the starting folders. Throws UserError.
  Listing browse(const std::string& path) const;

  // Checks a folder from a client like the data path (as text, then where
  // it really leads), creates it when missing and makes sure it can be
  // written to. Returns it. Throws UserError.
  std::filesystem::path checkedWritableFolder(const std::string& path) const;

  // Checks that the folder is usable (created when missing, writable) and
  // remembers it for the next start. Returns the folder. Throws UserError.
  std::string choose(const std::string& path) const;

 private:
  std::filesystem::path current_;
  std::optional<std::filesystem::path> pointer_dir_;
  std::optional<std::filesystem::path> home_;
};

}  // namespace tavrello::app
