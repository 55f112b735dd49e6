/*
 * Starts the real server binary as a child process and manages its lifetime, and gives an ApiTest
 * fixture that talks to it over HTTP. The constructor builds the arguments and a filtered
 * environment, forks and execs the server, and then reads its stdout until the first line arrives.
 * That line decides listening(). stop, waitForExit and the destructor reap the child through the
 * shared pid_. ApiTest::SetUp must run first: it creates the data folder and the server, and get,
 * postJson, login and token all go through server_ and data_dir_. The remaining free functions
 * sign tokens, fingerprint folders and check the JSON envelope that every answer carries.
 */
#include "api_support.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sodium.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

// The process environment, copied by the constructor as the base for the child's environment.
extern char** environ;

namespace api_test {
namespace {

// Generous limits so a loaded machine does not fail a test; these are
// deadlines against hangs, never assertions about speed.
constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr auto kStopLimit = std::chrono::seconds(30);

std::string base64Url(const unsigned char* data, std::size_t size) {
  // The encoded length counts a terminating NUL, which pop_back removes; for 3 input bytes the
  // string holds 4 characters plus the NUL, and 4 are returned.
  std::string text(sodium_base64_encoded_len(size, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), data, size, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  text.pop_back();
  return text;
}

// Maps a waitpid status the way a shell does: a normal exit gives its code, a kill by SIGTERM (15)
// gives 143, and anything else gives -1.
int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

// Binding port 0 makes the kernel choose a port, and getsockname reads it back; the socket is
// closed again, so another process can take the port before the server binds it.
int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("no free port");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

ServerProcess::ServerProcess(ServerOptions options) : options_(std::move(options)) {
  // The port is settled here so that the stderr file name and --port both carry the real number.
  if (options_.port == 0) options_.port = freePort();
  // For example, a data_dir of /tmp/x/data on port 41234 gives /tmp/x/server-41234.stderr; the
  // parent folder is created so that open can succeed.
  stderr_path_ = options_.data_dir.parent_path() / ("server-" + std::to_string(options_.port) + ".stderr");
  std::filesystem::create_directories(options_.data_dir.parent_path());

  std::vector<std::string> args = {TAVRELLO_SERVER_BIN, "--port", std::to_string(options_.port), "--host",
                                   options_.host};
  if (options_.data_dir_flag) {
    args.push_back("--data-dir");
    args.push_back(options_.data_dir.string());
  }
  // The test's own environment, minus anything that could redirect the
  // server, plus this test's settings.
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // Every inherited TAVRELLO_ variable is dropped, so only the lines below can set one.
    if (text.rfind("TAVRELLO_", 0) == 0) continue;
    // The variable name is the text before the first '='.
    if (options_.env.contains(text.substr(0, text.find('=')))) continue;  // this test's value wins
    env.push_back(text);
  }
  if (options_.test_routes) env.push_back("TAVRELLO_TEST_ROUTES=1");
  for (const auto& [name, value] : options_.env) env.push_back(name + "=" + value);

  // argv and envp point into the strings of args and env, so those vectors must stay alive and
  // unchanged until execve.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int out[2];
  // With O_CLOEXEC, the exec'd server keeps only the copies on fds 1 and 2 that dup2 makes, not
  // the original descriptors.
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const int err_fd = ::open(stderr_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  pid_ = ::fork();
  // The child branch redirects stdout to the pipe and stderr to the file, then execs; 127 is the
  // exit code when exec fails.
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err_fd, STDERR_FILENO);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err_fd);
  // The parent has closed the write end, so read returns 0 once the child exits, which ends the
  // loop below.
  stdout_fd_ = out[0];

  // Read the first line of stdout: the server prints it once it listens.
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  // poll waits at most 100 ms per turn, so the 30-second deadline is checked even while the server
  // prints nothing.
  while (first_line_.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd wait{stdout_fd_, POLLIN, 0};
    if (::poll(&wait, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(stdout_fd_, buffer, sizeof buffer);
    if (n <= 0) break;  // the server ended without listening
    first_line_.append(buffer, static_cast<std::size_t>(n));
  }
  // Only the text before the first newline is kept, and listening_ is set only when that line
  // starts with the exact prefix; with no newline before the deadline, listening_ stays false and
  // first_line_ keeps the partial text.
  if (const auto newline = first_line_.find('\n'); newline != std::string::npos) {
    first_line_.resize(newline);
    listening_ = first_line_.rfind("tavrello-server listening on ", 0) == 0;
  }
}

// If stop times out, pid_ stays positive, so the second check sends SIGKILL and then waits without
// a limit.
ServerProcess::~ServerProcess() {
  if (running()) stop(SIGTERM);
  if (running()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (stdout_fd_ >= 0) ::close(stdout_fd_);
}

// Polls waitpid with WNOHANG every 5 ms. Reaping the child sets pid_ to -1, so running() turns
// false and later calls return -1. A timeout leaves pid_ unchanged.
int ServerProcess::waitForExit(std::chrono::seconds limit) {
  if (!running()) return -1;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      return exitCodeOf(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

int ServerProcess::stop(int signal_number) {
  if (!running()) return -1;
  ::kill(pid_, signal_number);
  return waitForExit(std::chrono::duration_cast<std::chrono::seconds>(kStopLimit));
}

// Reads the whole stderr file; while the server still runs, the text may be incomplete.
std::string ServerProcess::stderrText() const {
  std::ifstream in(stderr_path_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes a new client on each call, aimed at this server's port, with a 10 s connect timeout and 30
// s read and write timeouts.
httplib::Client ServerProcess::client(const std::string& address) const {
  httplib::Client client(address, options_.port);
  client.set_connection_timeout(10);
  client.set_read_timeout(30);
  client.set_write_timeout(30);
  return client;
}

// The signing input is base64url(header) "." base64url(payload). Its HMAC-SHA256 is appended after
// another dot. The JSON texts are not checked, so malformed tokens can be signed on purpose.
std::string signToken(const std::string& header_json, const std::string& payload_json,
                      const std::vector<unsigned char>& key) {
  const std::string input =
      base64Url(reinterpret_cast<const unsigned char*>(header_json.data()), header_json.size()) + "." +
      base64Url(reinterpret_cast<const unsigned char*>(payload_json.data()), payload_json.size());
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, key.data(), key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(input.data()), input.size());
  crypto_auth_hmacsha256_final(&state, mac);
  return input + "." + base64Url(mac, sizeof mac);
}

std::string base64UrlText(const std::string& bytes) {
  return base64Url(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// token_key is decoded as standard base64, unlike the token parts. A buffer as long as the text
// always fits the decoded bytes, and resize trims it to the real length.
std::vector<unsigned char> readTokenKey(const std::filesystem::path& data_dir) {
  std::ifstream in(data_dir / "installation.json");
  const auto doc = nlohmann::json::parse(in);
  const std::string text = doc.at("token_key").get<std::string>();
  std::vector<unsigned char> key(text.size());
  std::size_t length = 0;
  if (sodium_base642bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    throw std::runtime_error("token_key is not base64");
  }
  key.resize(length);
  return key;
}

// Unix time in seconds, used for iat and exp.
std::int64_t nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void ApiTest::SetUp() {
  // libsodium has to be initialised before the hashing and encoding helpers use it.
  ASSERT_GE(sodium_init(), 0);
  data_dir_ = folder_.path() / "data";
  startServer(initialOptions());
}

void ApiTest::startServer(ServerOptions options) {
  // The old server is destroyed first, which stops it, before a new one opens the same data
  // folder.
  server_.reset();
  options.data_dir = data_dir_;
  // Another test may grab the port between freePort() and the bind; try a
  // few ports before calling it a failure.
  for (int attempt = 0; attempt < 3; ++attempt) {
    ServerOptions try_options = options;
    server_ = std::make_unique<ServerProcess>(try_options);
    // options.port stays 0 between attempts, so each new ServerProcess picks a fresh port; an
    // explicit port is tried only once, because retrying the same port would not help.
    if (server_->listening() || options.port != 0) break;
  }
  // The ASSERT only leaves startServer; the message includes the server's stderr.
  ASSERT_TRUE(server_->listening()) << "server did not start: " << server_->stderrText();
}

httplib::Result ApiTest::get(const std::string& path, const httplib::Headers& headers) {
  return server_->client().Get(path, headers);
}

httplib::Result ApiTest::postJson(const std::string& path, const std::string& body, const httplib::Headers& headers) {
  return server_->client().Post(path, headers, body, "application/json");
}

std::string ApiTest::token(const std::string& user, std::int64_t company_id, const std::string& role,
                           std::int64_t lifetime_seconds) {
  // A negative lifetime_seconds yields a token that has already expired.
  const auto now = nowSeconds();
  const nlohmann::json payload = {
      {"sub", user}, {"cid", company_id}, {"role", role}, {"iat", now}, {"exp", now + lifetime_seconds}};
  // The key is read again from installation.json on every call, so tokens follow the file's
  // current content.
  return signToken(R"({"alg":"HS256","typ":"JWT"})", payload.dump(), readTokenKey(data_dir_));
}

ApiTest::NewCompany ApiTest::createCompany(const std::string& name, const std::string& admin,
                                           const std::string& password, const nlohmann::json& extra) {
  nlohmann::json record = {{"company_name", name},    {"books_begin_from", "2024-04-01"},
                           {"company_type", "Trading"}, {"state", "Madhya Pradesh"},
                           {"admin_username", admin}, {"admin_password", password}};
  // Keys in extra replace the defaults above, and new keys are added.
  if (extra.is_object()) record.update(extra);
  const auto result = postJson("/api/company", record.dump());
  const auto body = envelopeOf(result);
  NewCompany created;
  // On failure the caller gets id 0 and an empty pin.
  if (!result || result->status != 200 || body["success"] != true) {
    ADD_FAILURE() << "company not created: " << (result ? result->body : "no answer");
    return created;
  }
  created.id = body["data"]["company_id"].get<std::int64_t>();
  const std::string message = body["message"];
  const auto at = message.find("PIN is ");
  // Takes the six characters after "PIN is ", which is 7 characters long; for "... PIN is 123456."
  // this gives "123456".
  if (at != std::string::npos) created.pin = message.substr(at + 7, 6);
  return created;
}

httplib::Result ApiTest::login(std::int64_t company_id, const std::string& user, const std::string& password) {
  return postJson("/api/login",
                  nlohmann::json({{"username", user}, {"password", password}, {"company_id", company_id}}).dump());
}

std::string ApiTest::loginToken(std::int64_t company_id, const std::string& user, const std::string& password) {
  const auto result = login(company_id, user, password);
  const auto body = envelopeOf(result);
  // The token is read from the top level of the envelope, not from data.
  if (!result || result->status != 200 || !body.contains("token")) {
    ADD_FAILURE() << "login failed: " << (result ? result->body : "no answer");
    return {};
  }
  return body["token"];
}

std::map<std::string, std::string> folderFingerprint(const std::filesystem::path& dir) {
  std::map<std::string, std::string> fingerprint;
  // Keys are paths relative to dir, and the map keeps them sorted, so two fingerprints compare
  // equal only when they list the same files with the same hashes.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string name = entry.path().lexically_relative(dir).string();
    // Skips any entry whose name ends in -shm, whether file or folder.
    if (name.ends_with("-shm")) continue;
    if (entry.is_directory()) {
      fingerprint[name] = "dir";
      continue;
    }
    const std::string bytes = readBytes(entry.path());
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    fingerprint[name] = hex;
  }
  return fingerprint;
}

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

nlohmann::json envelopeOf(const httplib::Result& result) {
  if (!result) {
    ADD_FAILURE() << "no answer: " << httplib::to_string(result.error());
    return {};
  }
  // Parsing runs with exceptions off, so a body that is not JSON gives a discarded value that
  // fails is_object. The EXPECTs record failures but still return the body.
  const auto body = nlohmann::json::parse(result->body, nullptr, false);
  EXPECT_TRUE(body.is_object()) << result->body;
  if (!body.is_object()) return {};
  EXPECT_TRUE(body.contains("success") && body["success"].is_boolean()) << result->body;
  EXPECT_TRUE(body.contains("data") && (body["data"].is_object() || body["data"].is_array())) << result->body;
  EXPECT_TRUE(body.contains("message") && body["message"].is_string()) << result->body;
  return body;
}

}  // namespace api_test
