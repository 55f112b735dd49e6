// Start, stop, the installation file, the port, the main-PC rule and the
// company list against real files.

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <thread>

#include "api_support.hpp"
#include "store/company_database.hpp"
#include "store/company_files.hpp"
#include "store/company_schema.hpp"

using namespace api_test;
using nlohmann::json;

// Runs the real server as a separate process through the ApiTest fixture and checks its start and
// stop behaviour against files in a temporary data folder. The installation file, a taken port,
// stop signals, a vanished parent process, the main-PC rule and the company listing each get their
// own test. Several tests stop the fixture's server, and some then call startServer again so that
// later steps, and later loop passes, have a server to talk to. Two helpers read a whole file and
// find a non-loopback IPv4 address.
class Lifecycle : public ApiTest {};

namespace {

// Returns the whole file as text; a file that cannot be opened gives an empty string because the
// stream's iterator is already at its end.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An IPv4 address of this machine that is not loopback, if it has one.
std::optional<std::string> lanAddress() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return std::nullopt;
  std::optional<std::string> found;
  for (auto* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
    // Entries without an address, and IPv6 entries, are passed over.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
    // rfind from position 0 only matches at the start, so this is a prefix test.
    if (std::string(text).rfind("127.", 0) != 0) found = text;
  }
  ::freeifaddrs(list);
  return found;
}

}  // namespace

TEST_F(Lifecycle, InstallationFileIsPrivateAndSurvivesRestart) {
  const auto path = data_dir_ / "installation.json";
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // Only the permission bits are compared: read and write for the owner, nothing for anyone else.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const json doc = json::parse(readFile(path));
  for (const char* key : {"token_key", "secrets_key"}) {
    ASSERT_TRUE(doc[key].is_string());
    EXPECT_EQ(doc[key].get<std::string>().size(), 44u) << key;  // 32 bytes in padded base64
  }
  EXPECT_EQ(doc["created"].get<std::string>().size(), 20u);  // YYYY-MM-DDTHH:MM:SSZ

  // A token minted before the restart that is still accepted afterwards shows the restarted server
  // reused the stored token_key.
  const std::string minted_before = token("asha", 1, "Admin");
  const std::string contents_before = readFile(path);
  EXPECT_EQ(server_->stop(SIGTERM), 0);

  startServer();
  // The restart must not rewrite the file.
  EXPECT_EQ(readFile(path), contents_before);
  EXPECT_EQ(get("/api/session", bearer(minted_before))->status, 200);
}

TEST_F(Lifecycle, DamagedInstallationFileStopsTheStartAndIsKept) {
  EXPECT_EQ(server_->stop(SIGTERM), 0);
  const auto path = data_dir_ / "installation.json";
  // Overwrites the file with JSON that has a too-short token_key and no secrets_key.
  std::ofstream(path) << R"({"token_key":"short"})";

  ServerProcess broken({.data_dir = data_dir_});
  EXPECT_FALSE(broken.listening());
  EXPECT_EQ(broken.waitForExit(std::chrono::seconds(30)), 1);
  EXPECT_NE(broken.stderrText().find("installation file"), std::string::npos) << broken.stderrText();
  // The server must leave the damaged file byte for byte as it was.
  EXPECT_EQ(readFile(path), R"({"token_key":"short"})");
}

TEST_F(Lifecycle, PortAlreadyTakenExitsWith2AndSaysSo) {
  // A separate data folder means the port is the only thing the two processes share.
  ServerProcess second({.data_dir = folder_.path() / "other", .port = server_->port()});
  EXPECT_FALSE(second.listening());
  EXPECT_EQ(second.waitForExit(std::chrono::seconds(30)), 2);
  EXPECT_NE(second.stderrText().find("tavrello-server: port " + std::to_string(server_->port()) + " is already in use"),
            std::string::npos)
      << second.stderrText();
  EXPECT_EQ(get("/")->status, 200);  // the first one is unaffected
}

TEST_F(Lifecycle, StopSignalsEndTheServerCleanly) {
  for (const int signal_number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal_number);
    // An idle keep-alive connection must not hold the stop back.
    auto client = server_->client();
    client.set_keep_alive(true);
    ASSERT_EQ(client.Get("/")->status, 200);
    const pid_t pid = server_->pid();
    EXPECT_EQ(server_->stop(signal_number), 0);
    // kill with signal 0 only checks the pid; it returns -1 once the process is gone, whereas an
    // unreaped zombie would still give 0.
    EXPECT_EQ(::kill(pid, 0), -1);  // gone (and reaped)
    EXPECT_NE(server_->stderrText().find("stopped"), std::string::npos);
    // Restarts the fixture's server for the next signal and for teardown.
    startServer();
  }
}

TEST_F(Lifecycle, RequestInProgressFinishesBeforeTheStop) {
  const auto marker = data_dir_ / "slow-request-started";
  auto pending = std::async(std::launch::async, [&] {
    // A failed connection becomes -1, so it cannot be mistaken for any HTTP status.
    auto result = server_->client().Get("/api/test/slow");
    return result ? result->status : -1;
  });
  // Wait (without timing anything) until the handler is running.
  while (!std::filesystem::exists(marker)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ::kill(server_->pid(), SIGTERM);
  // The request started before SIGTERM must still get its 200.
  EXPECT_EQ(pending.get(), 200);
  // Exit code 0 means the server finished the request and then stopped normally.
  EXPECT_EQ(server_->waitForExit(std::chrono::seconds(30)), 0);
}

TEST_F(Lifecycle, ExitsWhenItsParentDies) {
  // A middle process starts the server and is then killed, the way a
  // crashed desktop shell would vanish.
  const int port = freePort();
  const std::string port_text = std::to_string(port);
  const std::string dir = (folder_.path() / "orphan").string();
  int pid_pipe[2];
  // The pipe carries the grandchild's pid back, so the test can kill the server itself if it
  // outlives the middle process.
  ASSERT_EQ(::pipe(pid_pipe), 0);
  const pid_t middle = ::fork();
  if (middle == 0) {
    const pid_t server = ::fork();
    if (server == 0) {
      // Nobody reads the server's output here, so it goes to /dev/null.
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
      ::execl(TAVRELLO_SERVER_BIN, TAVRELLO_SERVER_BIN, "--port", port_text.c_str(), "--data-dir", dir.c_str(),
              "--host", "127.0.0.1", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    (void)!::write(pid_pipe[1], &server, sizeof server);
    ::pause();  // until killed
    ::_exit(0);
  }
  ::close(pid_pipe[1]);
  pid_t server = -1;
  // Blocks until the middle process has written the server's pid.
  ASSERT_EQ(::read(pid_pipe[0], &server, sizeof server), static_cast<ssize_t>(sizeof server));
  ::close(pid_pipe[0]);

  httplib::Client client("127.0.0.1", port);
  // A one-second connection timeout keeps each probe short.
  client.set_connection_timeout(1);
  const auto answers = [&] {
    const auto result = client.Get("/");
    return result && result->status == 200;
  };
  bool up = false;
  // At most 3000 tries with 10 ms sleeps between them, about 30 seconds plus the request time.
  for (int attempt = 0; attempt < 3000 && !up; ++attempt) {
    up = answers();
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(up) << "the server under the middle process never answered";
  ::kill(middle, SIGKILL);
  ::waitpid(middle, nullptr, 0);
  bool gone = false;
  for (int attempt = 0; attempt < 3000 && !gone; ++attempt) {
    // Any failed request, or a status other than 200, counts as the server having stopped.
    gone = !answers();
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone) << "the server outlived its parent";
  if (!gone) ::kill(server, SIGKILL);  // leave nothing behind either way
}

TEST_F(Lifecycle, MainPcOnlyServesLoopbackOrAnAdminToken) {
  EXPECT_EQ(get("/api/test/main-pc")->status, 200);  // this machine

  const auto lan = lanAddress();
  if (!lan) GTEST_SKIP() << "no non-loopback interface to call from";
  // Binding to every interface lets the request from the LAN address reach the server.
  startServer({.host = "0.0.0.0"});
  auto from_lan = [&](const httplib::Headers& headers) { return server_->client(*lan).Get("/api/test/main-pc", headers); };
  const auto anonymous = from_lan({});
  EXPECT_EQ(anonymous->status, 403);
  EXPECT_EQ(envelopeOf(anonymous)["message"], "This can only be done on the main PC, or by the Admin.");
  // A valid token without the Admin role is refused with 403, whereas a token that does not verify
  // is rejected earlier with 401.
  EXPECT_EQ(from_lan(bearer(token("ravi", 1, "Staff")))->status, 403);
  EXPECT_EQ(from_lan(bearer("forged.token.here"))->status, 401);
  EXPECT_EQ(from_lan(bearer(token("asha", 1, "Admin")))->status, 200);
}

TEST_F(Lifecycle, CompanyListSkipsFilesThatAreNotCompanies) {
  EXPECT_EQ(envelopeOf(get("/api/companies"))["data"], json::array());  // empty folder

  using namespace tavrello::store;
  for (const auto& [id, name] : {std::pair{3, "Sharma Traders"}, std::pair{12, "Gupta & Sons"}}) {
    // create=true makes the file; the loop writes companies 3 and 12, each with only a name.
    CompanyDatabase company(companyFilePath(data_dir_, id), /*create=*/true);
    company.withWriter([&](Database& db) { writeCompanyInfo(db, kCompanyNameKey, name); });
  }
  // 4096 bytes that are not a database.
  std::ofstream(data_dir_ / "Company_7.db") << std::string(4096, 'G');  // garbage
  std::ofstream(data_dir_ / "Company_8.db");                            // empty file
  {
    // The migration number 999 is recorded as applied, so the file's schema is newer than any
    // migration the server knows.
    CompanyDatabase newer(companyFilePath(data_dir_, 9), true);  // from a newer program
    newer.withWriter([](Database& db) {
      db.exec("INSERT INTO schema_migrations VALUES (999, '2030-01-01T00:00:00Z')");
    });
  }
  std::ofstream(data_dir_ / "Company_x.db") << "ignored by name";
  std::ofstream(data_dir_ / "notes.txt") << "ignored by name";

  const auto result = get("/api/companies");
  const json body = envelopeOf(result);
  ASSERT_EQ(result->status, 200);
  EXPECT_EQ(body["success"], true);
  json listed = json::array();
  // Keeps only id and name for the exact comparison, while the other fields are checked against
  // defaults.
  for (const auto& company : body["data"]) {
    listed.push_back({{"company_id", company["company_id"]}, {"company_name", company["company_name"]}});
    // Files from before the profile existed still list with sane defaults.
    EXPECT_EQ(company["company_type"], "Trading");
    EXPECT_EQ(company["total_years"], 1);
    // The financial year must be a 7-character string.
    EXPECT_TRUE(company["financial_year"].is_string() && company["financial_year"].get<std::string>().size() == 7)
        << company;
  }
  // JSON array equality depends on order, so the list must come sorted by number: 3 before 12,
  // where sorting file names as text would put Company_12 before Company_3.
  EXPECT_EQ(listed, json::parse(R"([{"company_id":3,"company_name":"Sharma Traders"},
                                     {"company_id":12,"company_name":"Gupta & Sons"}])"));
  const std::string log = server_->stderrText();
  // Each of the three rejected files must be named in a skipping line of the log.
  for (const char* skipped : {"Company_7.db", "Company_8.db", "Company_9.db"}) {
    EXPECT_NE(log.find(std::string("skipping ") + skipped), std::string::npos) << skipped << "\n" << log;
  }
  // Listing must not turn the empty file into a database.
  EXPECT_EQ(std::filesystem::file_size(data_dir_ / "Company_8.db"), 0u);  // listing changed nothing
  // Bad files must not have stopped the server from answering.
  EXPECT_EQ(get("/")->status, 200);
}
