#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/crypto.hpp"

namespace tavrello::platform {

// Settings that belong to this machine's installation rather than to any
// company: the key that signs session tokens and the key that encrypts
// stored secrets. It lives beside the company files but is never part of a
// company file or a backup, so a stolen backup carries no keys.
struct Installation {
  Bytes token_key;    // 32 bytes
  Bytes secrets_key;  // 32 bytes
  std::string created;
};

inline constexpr std::size_t kInstallationKeyBytes = 32;

class InstallationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::filesystem::path installationFilePath(const std::filesystem::path& data_dir);

// Reads <data_dir>/installation.json, or creates it with fresh random keys
// and mode 0600 when it is missing. Throws InstallationError when the file
// exists but is not a valid installation file: making new keys then would
// silently log everybody out and lose every encrypted secret.
Installation loadOrCreateInstallation(const std::filesystem::path& data_dir, std::int64_t now_unix_seconds);

}  // namespace tavrello::platform
