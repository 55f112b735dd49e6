// The data path calls of the login page and the main-PC rule, through the
// real server.

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <fstream>

#include "api_support.hpp"

using namespace api_test;
using nlohmann::json;

namespace {

// An IPv4 address of this machine that is not loopback, if it has one.
std::optional<std::string> nonLoopbackAddress() {
  ifaddrs* list = nullptr;
  // When getifaddrs fails there is no list to free, so the early return skips freeifaddrs.
  if (::getifaddrs(&list) != 0) return std::nullopt;
  std::optional<std::string> found;
  // The loop stops at the first match, so the first non-loopback IPv4 address in the interface
  // list is returned.
  for (auto* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
    // Entries without an address, and families other than IPv4, are skipped.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
    // rfind from position 0 tests for the 127. prefix, the IPv4 loopback range.
    if (std::string(text).rfind("127.", 0) != 0) found = text;
  }
  ::freeifaddrs(list);
  return found;
}

}  // namespace

class DataPath : public ApiTest {
 protected:
  // The default data folder (where a chosen path is remembered) lives in
  // the test's folder, never in the real home of whoever runs the tests.
  ServerOptions initialOptions() override { return {.env = environment()}; }
  // Both the first start and later restarts use this environment, so a path remembered in one
  // start is found by the next.
  std::map<std::string, std::string> environment() const {
    return {{"XDG_DATA_HOME", (folder_.path() / "xdg").string()}, {"HOME", (folder_.path() / "home").string()}};
  }
  // Sends no token unless headers are given, from this machine's loopback client.
  httplib::Result browse(const std::string& path, const httplib::Headers& headers = {}) {
    return postJson("/api/system/browse-folders", json({{"path", path}}).dump(), headers);
  }
  httplib::Result choose(const std::string& path) {
    return postJson("/api/system/path", json({{"newPath", path}}).dump());
  }
};

TEST_F(DataPath, CurrentPathIsTheDataFolder) {
  const json body = envelopeOf(get("/api/system/current-path"));
  EXPECT_EQ(body["success"], true);
  EXPECT_EQ(body["currentPath"], data_dir_.string());
}

TEST_F(DataPath, BrowsingListsVisibleFoldersOnlySorted) {
  const auto place = folder_.path() / "place";
  // Three visible folders, a hidden one, a plain file and a link to a folder are created for the
  // browse check.
  for (const char* name : {"Zeta", "alpha", "Books 2024", ".hidden"}) std::filesystem::create_directories(place / name);
  std::ofstream(place / "notes.txt") << "a file, not a folder";
  std::filesystem::create_directory_symlink(place / "alpha", place / "link-to-alpha");

  const json listed = envelopeOf(browse(place.string() + "/"));
  EXPECT_EQ(listed["success"], true);
  // Names are sorted by byte value, so capitalised names come before alpha. The hidden folder and
  // the file are left out, and the link to a folder is listed under its own name.
  EXPECT_EQ(listed["folders"], json::array({"Books 2024", "Zeta", "alpha", "link-to-alpha"}));
  // The trailing slash sent in the request is dropped from the reported path.
  EXPECT_EQ(listed["currentPath"], place.string());

  std::filesystem::create_directories(folder_.path() / "home");
  // An empty path lists the starting places: root first, then HOME, which is created above so that
  // it exists.
  const json roots = envelopeOf(browse(""));
  EXPECT_EQ(roots["currentPath"], "");
  ASSERT_GE(roots["folders"].size(), 2u);
  EXPECT_EQ(roots["folders"][0], "/");
  EXPECT_EQ(roots["folders"][1], (folder_.path() / "home").string());
}

TEST_F(DataPath, UnsafePathsAreRefusedBeforeAnyFileCall) {
  const auto place = folder_.path() / "place";
  std::filesystem::create_directories(place);
  // A link inside an allowed folder that points at /proc. Its refusal shows that the check follows
  // links.
  std::filesystem::create_directory_symlink("/proc", place / "sneaky");
  const std::pair<std::string, const char*> cases[] = {
      {place.string() + "/../place", "Folder paths may not contain '..'."},
      {"/dev/shm", "System folders cannot be used for data."},
      {"/proc/self", "System folders cannot be used for data."},
      {"/sys", "System folders cannot be used for data."},
      {(place / "sneaky").string(), "System folders cannot be used for data."},
      {"//fileserver/share", "Network folders cannot be used. Please choose a folder on this computer."},
      {"\\\\fileserver\\share", "Network folders cannot be used. Please choose a folder on this computer."},
      {"relative/folder", "Please give the full folder path, starting with '/'."},
      {std::string("/tmp/a\0b", 8), "This folder path is not valid."},
  };
  const auto before = folderFingerprint(place);
  const auto data_before = folderFingerprint(data_dir_);
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    // Each path is tried both for browsing and for choosing, and both must give the same refusal.
    for (const auto& result : {browse(path), choose(path)}) {
      const json body = envelopeOf(result);
      EXPECT_EQ(result->status, 400);
      EXPECT_EQ(body["success"], false);
      EXPECT_EQ(body["message"], message);
    }
  }
  // A folder that is safe but absent gets its own message when browsed.
  EXPECT_EQ(envelopeOf(browse((place / "missing").string()))["message"], "This folder was not found.");
  EXPECT_EQ(folderFingerprint(place), before);  // nothing created
  EXPECT_EQ(folderFingerprint(data_dir_), data_before);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "xdg"));  // nothing remembered
}

TEST_F(DataPath, ChosenFolderIsUsedFromTheNextStart) {
  const auto chosen = folder_.path() / "new data";
  // Chosen from this machine without a token.
  const auto result = choose(chosen.string());
  const json body = envelopeOf(result);
  ASSERT_EQ(result->status, 200) << result->body;
  EXPECT_NE(body["message"].get<std::string>().find("next time"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(chosen));
  EXPECT_EQ(envelopeOf(get("/api/system/current-path"))["currentPath"], data_dir_.string());  // not yet

  // A start that names its folder keeps it; a plain start uses the choice.
  startServer({.env = environment()});
  EXPECT_EQ(envelopeOf(get("/api/system/current-path"))["currentPath"], data_dir_.string());
  startServer({.data_dir_flag = false, .env = environment()});
  EXPECT_EQ(envelopeOf(get("/api/system/current-path"))["currentPath"], chosen.string());
  createCompany("Sharma Traders");
  // The new company's file is written into the chosen folder.
  EXPECT_TRUE(std::filesystem::exists(chosen / "Company_1.db"));
}

TEST_F(DataPath, OtherPcsNeedAnAdminTokenForMainPcCalls) {
  const auto lan = nonLoopbackAddress();
  if (!lan) GTEST_SKIP() << "no non-loopback interface to call from";
  createCompany("Sharma Traders");
  const auto admin = bearer(loginToken(1));
  postJson("/api/users", R"({"username":"ravi","password":"pw","role":"Staff"})", admin);
  const auto staff = bearer(loginToken(1, "ravi", "pw"));
  // The server is restarted listening on all interfaces so the LAN address can reach it. The
  // company and users made above stay in data_dir_.
  startServer({.host = "0.0.0.0", .env = environment()});

  const auto place = folder_.path().string();
  // An upload that is not a zip, for the restore call.
  const auto tav = httplib::MultipartFormDataItems{{"backupFile", "not a zip", "x.tav", "application/octet-stream"}};
  using Call = std::function<httplib::Result(httplib::Client&, const httplib::Headers&)>;
  // The five main-PC calls, each expected to be refused when made from another PC.
  const std::pair<const char*, Call> calls[] = {
      {"current path", [](auto& c, const auto& h) { return c.Get("/api/system/current-path", h); }},
      {"browse", [&](auto& c, const auto& h) {
         return c.Post("/api/system/browse-folders", h, json({{"path", place}}).dump(), "application/json");
       }},
      {"set path", [&](auto& c, const auto& h) {
         return c.Post("/api/system/path", h, json({{"newPath", place + "/lan"}}).dump(), "application/json");
       }},
      {"create company", [](auto& c, const auto& h) {
         return c.Post("/api/company", h,
                       R"({"company_name":"LAN Co","books_begin_from":"2025-04-01","admin_username":"x","admin_password":"y"})",
                       "application/json");
       }},
      {"restore", [&](auto& c, const auto& h) { return c.Post("/api/backup/import", h, tav); }},
  };
  const auto before = folderFingerprint(data_dir_);
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    auto client = server_->client(*lan);
    // Both with no token and with a Staff token, each call gets 403 and the same message.
    for (const auto& headers : {httplib::Headers{}, staff}) {
      const auto refused = call(client, headers);
      ASSERT_TRUE(refused);
      EXPECT_EQ(refused->status, 403);
      EXPECT_EQ(envelopeOf(refused)["message"], "This can only be done on the main PC, or by the Admin.");
    }
    // A token that cannot be read gets 401 rather than 403.
    EXPECT_EQ(call(client, bearer("forged.token.here"))->status, 401);
  }
  // None of the refused calls changed the data folder or created the folder that the set path call
  // asked for.
  EXPECT_EQ(folderFingerprint(data_dir_), before);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "lan"));
  auto client = server_->client(*lan);
  EXPECT_EQ(calls[1].second(client, admin)->status, 200);  // an Admin may, from anywhere
}
