#pragma once

// Runs the real tavrello-server as a child process for the API tests.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "test_folder.hpp"

namespace api_test {

// A TCP port that was free a moment ago (bound to port 0, then released).
int freePort();

struct ServerOptions {
  std::filesystem::path data_dir{};
  int port = 0;                      // 0: pick a free one
  std::string host = "127.0.0.1";
  bool test_routes = true;
  bool data_dir_flag = true;         // false: start without --data-dir
  std::map<std::string, std::string> env{};  // extra environment
};

class ServerProcess {
 public:
  // Starts the server and waits for its "listening" line (or its exit).
  explicit ServerProcess(ServerOptions options);
  ~ServerProcess();  // SIGTERM, wait; SIGKILL if it will not go
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool listening() const { return listening_; }
  int port() const { return options_.port; }
  pid_t pid() const { return pid_; }
  const std::string& firstLine() const { return first_line_; }

  // Sends `signal` and waits for the exit; returns the exit code, or
  // 128 + signal number when a signal ended it, or -1 on timeout.
  int stop(int signal_number);
  // Waits for the process to end by itself.
  int waitForExit(std::chrono::seconds limit);
  bool running() const { return pid_ > 0; }
  std::string stderrText() const;

  httplib::Client client(const std::string& address = "127.0.0.1") const;

 private:
  ServerOptions options_;
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  std::filesystem::path stderr_path_;
  bool listening_ = false;
  std::string first_line_;
};

// Signs a token the way any HS256 implementation would, from raw texts,
// so tests can also build tokens the server must refuse.
std::string signToken(const std::string& header_json, const std::string& payload_json,
                      const std::vector<unsigned char>& key);
// base64url without padding, as tokens spell their parts.
std::string base64UrlText(const std::string& bytes);
// The token_key of an installation file.
std::vector<unsigned char> readTokenKey(const std::filesystem::path& data_dir);
std::int64_t nowSeconds();

// A fresh data folder and a server on it, per test.
class ApiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { server_.reset(); }
  // How SetUp starts the server; a suite overrides it for other settings.
  virtual ServerOptions initialOptions() { return {}; }

  // (Re)starts the server on the same data folder.
  void startServer(ServerOptions options = {});

  httplib::Result get(const std::string& path, const httplib::Headers& headers = {});
  httplib::Result postJson(const std::string& path, const std::string& body, const httplib::Headers& headers = {});

  // POST /api/company from this machine; the new id and the recovery PIN
  // from the message. `extra` adds or overrides profile fields.
  struct NewCompany {
    std::int64_t id = 0;
    std::string pin;
  };
  NewCompany createCompany(const std::string& name, const std::string& admin = "asha",
                           const std::string& password = "secret-1", const nlohmann::json& extra = {});
  // POST /api/login; the whole answer.
  httplib::Result login(std::int64_t company_id, const std::string& user, const std::string& password);
  // The token of a successful login (fails the test otherwise).
  std::string loginToken(std::int64_t company_id, const std::string& user = "asha",
                         const std::string& password = "secret-1");

  // A valid token for `user` in `company_id` with `role`.
  std::string token(const std::string& user = "asha", std::int64_t company_id = 1, const std::string& role = "Admin",
                    std::int64_t lifetime_seconds = 3600);
  static httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

  TestFolder folder_;
  std::filesystem::path data_dir_;
  std::unique_ptr<ServerProcess> server_;
};

// The parsed envelope of an answer, checking it has the three keys.
nlohmann::json envelopeOf(const httplib::Result& result);

// Every file and folder under `dir` (relative path -> SHA-256 of the
// content, "dir" for folders), to show that a refused call changed
// nothing. SQLite's -shm files are left out: they are a shared-memory
// index that readers touch, not data.
std::map<std::string, std::string> folderFingerprint(const std::filesystem::path& dir);

std::string readBytes(const std::filesystem::path& path);

}  // namespace api_test
