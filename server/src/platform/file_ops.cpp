/*
 * Wraps POSIX file calls for data that must survive a crash. Files are written in full, synced
 * with fsync and published by rename or link, and then the parent folder is synced so that the new
 * name is on disk too. ScratchFolder gives a place to build such files beside their destination,
 * and linkIntoPlace or replaceFileAtomically publishes them. Errors become std::runtime_error with
 * the strerror text, and partly written files are unlinked before the throw.
 */
#include "platform/file_ops.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/crypto.hpp"

namespace tavrello::platform {
namespace {

// Builds the exception text from an errno value, as in "cannot read a: No such file or directory".
[[noreturn]] void failWith(const std::string& what, int error_number) {
  throw std::runtime_error(what + ": " + std::strerror(error_number));
}

}  // namespace

ScratchFolder::ScratchFolder(const std::filesystem::path& parent, std::string_view prefix) {
  // mkdtemp replaces the six X's in the buffer and creates the folder with mode 0700. The pattern
  // is a std::string so that data() is writable.
  std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) failWith("cannot make a work folder in " + parent.string(), errno);
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing, even when removal fails.
  std::filesystem::remove_all(path_, ec);
}

bool linkIntoPlace(const std::filesystem::path& finished, const std::filesystem::path& final_name) {
  if (::link(finished.c_str(), final_name.c_str()) != 0) {
    // EEXIST means another file already holds the final name. The caller gets false, and the
    // existing file is left untouched.
    if (errno == EEXIST) return false;
    failWith("cannot publish " + final_name.string(), errno);
  }
  syncPath(final_name.parent_path());
  return true;
}

void syncPath(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // Opening read-only works for folders as well as files, and fsync needs a folder descriptor to
  // persist a new entry.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void replaceFileAtomically(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::path temp = path;
  // The process id in the temporary name keeps two processes saving the same path from writing
  // into one temporary file.
  temp += ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) failWith("cannot create " + temp.string(), errno);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // An interrupted write is retried. A write of zero bytes counts as a failure, so the loop
    // cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // errno is saved before close and unlink can overwrite it.
      const int error_number = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      failWith("cannot write " + temp.string(), error_number);
    }
    done += static_cast<std::size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  // The rename happens only after fsync succeeded, so the path never names data that is still only
  // in cache.
  if (!synced || ::rename(temp.c_str(), path.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(temp.c_str());
    failWith("cannot save " + path.string(), error_number);
  }
  syncPath(path.parent_path());
}

void copyFileSynced(const std::filesystem::path& from, const std::filesystem::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) failWith("cannot read " + from.string(), errno);
  // O_EXCL makes the copy fail when `to` already exists, so an existing file is never overwritten
  // or removed by the cleanup below.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int error_number = errno;
    ::close(in);
    failWith("cannot create " + to.string(), error_number);
  }
  std::string buffer(1 << 16, '\0');
  int error_number = 0;
  // error_number doubles as the loop condition. A write failure breaks the inner loop and so ends
  // the outer one, and a read of zero bytes marks the end of the file.
  while (error_number == 0) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error_number = errno;
    if (got <= 0) break;
    std::size_t done = 0;
    while (done < static_cast<std::size_t>(got)) {
      const ssize_t n = ::write(out, buffer.data() + done, static_cast<std::size_t>(got) - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A write of zero bytes sets no errno, so it is reported as EIO.
        error_number = n < 0 ? errno : EIO;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
  }
  // Syncs only after a clean copy. Both descriptors are closed on every path before the result is
  // judged.
  if (error_number == 0 && ::fsync(out) != 0) error_number = errno;
  ::close(in);
  ::close(out);
  if (error_number != 0) {
    ::unlink(to.c_str());
    failWith("cannot write " + to.string(), error_number);
  }
}

void removeFileQuietly(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

std::string sha256OfFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  Sha256 hash;
  std::string buffer(1 << 16, '\0');
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // gcount covers the last, short read, so a file of 70000 bytes hashes 65536 and then 4464
    // bytes. The loop ends once a read falls short.
    hash.update(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
  }
  // Reaching the end of the file sets failbit, which is expected; only badbit means a real read
  // error.
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return hash.hexDigest();
}

}  // namespace tavrello::platform
