/*
 * Loads or creates the installation file, which holds two random 32-byte keys as base64 in a small
 * JSON object. loadOrCreateInstallation reads the file when it exists. Otherwise it makes fresh
 * keys, writes them to a private temporary file and links that into place. When another process
 * wins that race, it reads the winner's file instead. A file that exists but does not parse as an
 * installation raises InstallationError and is never replaced.
 */
#include "platform/installation.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/clock.hpp"

namespace tavrello::platform {
namespace {

// Every validation failure ends here, so the message always tells the operator what moving the
// file away would cost.
[[noreturn]] void failBadFile(const std::filesystem::path& path, std::string_view reason) {
  throw InstallationError("the installation file " + path.string() + " is not valid (" + std::string(reason) +
                          "); move it away only if you accept that every user must log in again and that "
                          "stored passwords for mail and portals must be entered again");
}

// A missing or non-string field, or a decoded length other than 32 bytes, rejects the whole file;
// nothing is padded or cut.
Bytes readKey(const nlohmann::json& doc, const char* name, const std::filesystem::path& path) {
  const auto field = doc.find(name);
  if (field == doc.end() || !field->is_string()) failBadFile(path, std::string(name) + " is missing");
  auto key = base64Decode(field->get_ref<const std::string&>());
  if (!key || key->size() != kInstallationKeyBytes) {
    failBadFile(path, std::string(name) + " is not 32 bytes of base64");
  }
  return *key;
}

Installation readInstallation(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InstallationError("cannot read the installation file " + path.string());
  std::stringstream text;
  text << in.rdbuf();
  const auto doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  // Parsing without exceptions yields a discarded value for bad JSON. That is rejected together
  // with arrays and other non-objects.
  if (doc.is_discarded() || !doc.is_object()) failBadFile(path, "it is not a JSON object");
  Installation installation;
  installation.token_key = readKey(doc, "token_key", path);
  installation.secrets_key = readKey(doc, "secrets_key", path);
  // The creation time is optional and is kept only when it is a string.
  if (const auto created = doc.find("created"); created != doc.end() && created->is_string()) {
    installation.created = created->get<std::string>();
  }
  return installation;
}

void writeAll(int fd, const std::string& text, const std::filesystem::path& path) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes is treated as an error, so the loop cannot spin.
    if (n <= 0) throw InstallationError("cannot write " + path.string() + ": " + std::strerror(errno));
    done += static_cast<std::size_t>(n);
  }
}

void syncFolder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Writes the whole file under a temporary name (created 0600 from the first
// byte, so the keys are never readable by others) and then links it into
// place. link() refuses to replace an existing file, so two servers starting
// at once agree on one set of keys, and a crash never leaves a half-written
// installation file under the real name.
bool publishNewInstallation(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid());
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw InstallationError("cannot create " + temp.string() + ": " + std::strerror(errno));
  try {
    writeAll(fd, text, temp);
    // The keys are on disk before the link, so the real name never points at unsynced data.
    if (::fsync(fd) != 0) throw InstallationError("cannot save " + temp.string() + ": " + std::strerror(errno));
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  ::close(fd);
  const bool linked = ::link(temp.c_str(), path.c_str()) == 0;
  // errno is captured before unlink can change it.
  const int link_errno = errno;
  ::unlink(temp.c_str());
  // EEXIST means another process published first, which is not an error. The temporary file is
  // unlinked in either case, and a false result sends the caller to read the other file.
  if (!linked && link_errno != EEXIST) {
    throw InstallationError("cannot create " + path.string() + ": " + std::strerror(link_errno));
  }
  syncFolder(path.parent_path());
  return linked;
}

}  // namespace

std::filesystem::path installationFilePath(const std::filesystem::path& data_dir) {
  return data_dir / "installation.json";
}

Installation loadOrCreateInstallation(const std::filesystem::path& data_dir, std::int64_t now_unix_seconds) {
  const auto path = installationFilePath(data_dir);
  std::error_code ec;
  // Existence alone decides: an existing but broken file goes to readInstallation and throws
  // rather than being replaced. An error from exists counts as missing, and link() still refuses
  // to overwrite.
  if (std::filesystem::exists(path, ec)) return readInstallation(path);

  Installation fresh{randomBytes(kInstallationKeyBytes), randomBytes(kInstallationKeyBytes),
                     utcTimestamp(now_unix_seconds)};
  const nlohmann::json doc = {
      {"token_key", base64Encode(fresh.token_key)},
      {"secrets_key", base64Encode(fresh.secrets_key)},
      {"created", fresh.created},
  };
  // The file is written with two-space indentation and a final newline.
  if (publishNewInstallation(path, doc.dump(2) + "\n")) return fresh;
  // Another process created it first; use theirs.
  return readInstallation(path);
}

}  // namespace tavrello::platform
