// The built UI served to browsers under /app/, through the real server: the
// page and its files with their types, compression and caching, nothing
// outside the embedded set, and the origins such a page may call from.

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "api_support.hpp"

using namespace api_test;
using nlohmann::json;

namespace {

namespace fs = std::filesystem;

// TAVRELLO_UI_DIST is set by the build; the server's answers are compared byte for byte with the
// files in it.
const fs::path kUiDist = TAVRELLO_UI_DIST;

// Decompresses a gzip body. 16 + MAX_WBITS makes zlib expect a gzip header and trailer. The loop
// inflates into 16 KiB chunks until inflate stops returning Z_OK, and only Z_STREAM_END passes, so
// a truncated, empty or non-gzip body fails the test.
std::string gunzipped(const std::string& bytes) {
  std::string out;
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 16 + MAX_WBITS), Z_OK);
  // zlib takes a non-const input pointer, but inflate only reads through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  char buffer[16384];
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    // sizeof buffer minus avail_out is the number of bytes inflate wrote in this round.
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  EXPECT_EQ(result, Z_STREAM_END);
  inflateEnd(&stream);
  return out;
}

// The files the built page names: "/app/assets/index-XXXX.js" and the like.
std::set<std::string> filesNamedBy(const std::string& page) {
  std::set<std::string> named;
  // Captures the value of a double-quoted src or href attribute starting with /app/. Single-quoted
  // or relative references are not picked up.
  const std::regex reference(R"re((?:src|href)="(/app/[^"]+)")re");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), reference); it != std::sregex_iterator(); ++it) {
    // Group 1 is the path alone. The set drops repeats, so a file named twice is fetched once.
    named.insert((*it)[1].str());
  }
  return named;
}

// An IPv4 address of this machine that is not loopback, if it has one.
std::optional<std::string> lanAddress() {
  ifaddrs* list = nullptr;
  // If interfaces cannot be listed, the result is no address, and the tests that need one skip.
  if (::getifaddrs(&list) != 0) return std::nullopt;
  std::optional<std::string> found;
  for (auto* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
    // Interfaces with no address and any family other than IPv4 are passed over.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
    // Addresses starting "127." are loopback. The loop condition stops at the first other address.
    if (std::string(text).rfind("127.", 0) != 0) found = text;
  }
  ::freeifaddrs(list);
  return found;
}

}  // namespace

class UiPages : public ApiTest {
 protected:
  // As a browser asks: compressed answers welcome, shown as they arrive.
  httplib::Result fetch(const std::string& path, const std::string& accept_encoding = "gzip, deflate, br",
                        httplib::Headers headers = {}) {
    auto client = server_->client();
    // With decompression off, the body is the bytes as sent, so tests can check the gzip encoding
    // and unpack it themselves.
    client.set_decompress(false);
    // Accept-Encoding is always added alongside any headers the caller supplies.
    headers.emplace("Accept-Encoding", accept_encoding);
    return client.Get(path, headers);
  }
  std::string own(const std::string& host) const { return "http://" + host + ":" + std::to_string(server_->port()); }
};

TEST_F(UiPages, ThePageAndEveryFileItNamesComeGzippedWithTheirTypes) {
  const auto page = fetch("/app/");
  ASSERT_TRUE(page);
  ASSERT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(page->get_header_value("Content-Encoding"), "gzip");
  const std::string html = gunzipped(page->body);
  // The unpacked page must equal the built index.html exactly.
  EXPECT_EQ(html, readBytes(kUiDist / "index.html"));
  EXPECT_NE(html.find("<div id=\"root\"></div>"), std::string::npos);

  const std::set<std::string> named = filesNamedBy(html);
  // An extension missing from this map fails the ASSERT below, so the page may name only scripts,
  // style sheets and SVG files.
  const std::map<std::string, std::string> type_of = {
      {".js", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"}, {".svg", "image/svg+xml"}};
  std::set<std::string> extensions;
  for (const std::string& path : named) {
    SCOPED_TRACE(path);
    const auto file = fetch(path);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->status, 200);
    const std::string extension = fs::path(path).extension().string();
    extensions.insert(extension);
    ASSERT_TRUE(type_of.contains(extension));
    EXPECT_EQ(file->get_header_value("Content-Type"), type_of.at(extension));
    EXPECT_EQ(file->get_header_value("Content-Encoding"), "gzip");
    // Removing the "/app/" prefix maps the URL to its file under the dist folder.
    EXPECT_EQ(gunzipped(file->body), readBytes(kUiDist / path.substr(std::string("/app/").size())));
  }
  // The page's script, its style sheet and its icon at least.
  EXPECT_EQ(extensions, (std::set<std::string>{".js", ".css", ".svg"}));
}

TEST_F(UiPages, ABrowserThatTakesNoGzipGetsThePlainBytes) {
  // Asking for identity only and refusing gzip with q=0 must both yield the uncompressed bytes.
  for (const std::string& accept : {std::string("identity"), std::string("gzip;q=0, identity")}) {
    SCOPED_TRACE(accept);
    const auto page = fetch("/app/", accept);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_FALSE(page->has_header("Content-Encoding"));
    EXPECT_EQ(page->body, readBytes(kUiDist / "index.html"));
  }
  // A PNG file is served with its image type as stored.
  const auto logo = fetch("/app/logo.png", "identity");
  EXPECT_EQ(logo->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(logo->body, readBytes(kUiDist / "logo.png"));
}

TEST_F(UiPages, HashedFilesAreKeptForAYearThePageIsRevalidatedByItsHash) {
  const auto page = fetch("/app/");
  const std::string etag = page->get_header_value("ETag");
  EXPECT_EQ(page->get_header_value("Cache-Control"), "no-cache");
  // The validator is sixteen lowercase hex digits in quotes.
  ASSERT_TRUE(std::regex_match(etag, std::regex(R"("[0-9a-f]{16}")"))) << etag;
  // Vary names Accept-Encoding because the same URL returns different bytes depending on that
  // header.
  EXPECT_NE(page->get_header_value("Vary").find("Accept-Encoding"), std::string::npos);

  // A matching If-None-Match gets 304 with no body, while a different validator gets the full
  // page.
  const auto unchanged = fetch("/app/", "gzip", {{"If-None-Match", etag}});
  EXPECT_EQ(unchanged->status, 304);
  EXPECT_TRUE(unchanged->body.empty());
  EXPECT_EQ(fetch("/app/", "gzip", {{"If-None-Match", "\"0000000000000000\""}})->status, 200);

  for (const std::string& path : filesNamedBy(gunzipped(page->body))) {
    // Only files under /app/assets/ get the long cache: 31536000 seconds is 365 × 86400, one year.
    if (path.rfind("/app/assets/", 0) != 0) continue;
    SCOPED_TRACE(path);
    EXPECT_EQ(fetch(path)->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
  }
  // Another file, another validator.
  EXPECT_NE(fetch("/app/favicon.svg")->get_header_value("ETag"), etag);
}

TEST_F(UiPages, ThePageForbidsFramingForeignScriptsAndSniffing) {
  const auto page = fetch("/app/");
  const std::string policy = page->get_header_value("Content-Security-Policy");
  // Each directive is checked as a substring. The semicolon after script-src 'self' means no
  // further source may follow 'self' in that directive.
  for (const std::string part : {"default-src 'none'", "script-src 'self';", "connect-src 'self'",
                                 "frame-ancestors 'none'", "base-uri 'none'"}) {
    EXPECT_NE(policy.find(part), std::string::npos) << part << " in " << policy;
  }
  EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos);
  EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");
  EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
}

TEST_F(UiPages, PathsNamingNoEmbeddedFileAnswer404AndNeverAFileOfTheMachine) {
  // A real company file exists in the data folder, so a 404 below shows it is not served,
  // including through dot-dot paths.
  createCompany("Sharma Traders");
  ASSERT_TRUE(fs::exists(data_dir_ / "Company_1.db"));
  // The paths cover: missing files, the company file itself, plain and percent-encoded dot-dot
  // steps, a folder, a path under a file, and a near-miss of the page's name.
  for (const std::string& path :
       {std::string("/app/assets/missing-1234.js"), std::string("/app/missing.png"), std::string("/app/Company_1.db"),
        std::string("/app/../Company_1.db"), std::string("/app/%2e%2e/Company_1.db"),
        std::string("/app/..%2f..%2f..%2fetc%2fpasswd"), std::string("/app/assets/../../etc/passwd"),
        std::string("/app/%2e%2e/%2e%2e/etc/passwd"), std::string("/app/assets"), std::string("/app/index.html/x.js"),
        std::string("/app/./index.htm")}) {
    SCOPED_TRACE(path);
    const auto answer = fetch(path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
    // Every miss answers with the JSON error envelope rather than any file body.
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(envelopeOf(answer)["success"], false);
  }
  // The page routes its own paths: those show the page.
  const auto catalogue = fetch("/app/catalog/share/1", "identity");
  EXPECT_EQ(catalogue->status, 200);
  EXPECT_EQ(catalogue->body, readBytes(kUiDist / "index.html"));
}

TEST_F(UiPages, TheProbeStaysAtTheRootAndAppIsOnlyRead) {
  // The root still answers with the plain running message.
  const auto probe = get("/");
  EXPECT_EQ(probe->status, 200);
  EXPECT_EQ(probe->body, "Tavrello server is running\n");

  // The bare prefix redirects permanently to the slashed path.
  const auto bare = fetch("/app");
  EXPECT_EQ(bare->status, 301);
  EXPECT_EQ(bare->get_header_value("Location"), "/app/");

  // Only GET and HEAD are allowed under /app/.
  const auto posted = server_->client().Post("/app/", "{}", "application/json");
  EXPECT_EQ(posted->status, 405);
  EXPECT_EQ(posted->get_header_value("Allow"), "GET, HEAD");
  // Not a prefix match on the letters: "/application" is no page.
  EXPECT_EQ(fetch("/application/")->status, 404);
}

TEST_F(UiPages, APageFromTheServerMayCallItByItsOwnAddressesOnly) {
  // The loopback addresses and localhost are own origins, and so is a LAN address when the machine
  // has one.
  std::vector<std::string> own_origins = {own("127.0.0.1"), own("127.0.0.2"), own("localhost")};
  if (const auto lan = lanAddress()) own_origins.push_back(own(*lan));
  for (const std::string& origin : own_origins) {
    SCOPED_TRACE(origin);
    const auto listed = get("/api/companies", {{"Origin", origin}});
    EXPECT_EQ(listed->status, 200);
    EXPECT_EQ(listed->get_header_value("Access-Control-Allow-Origin"), origin);
  }
  // A port one off the server's, stepping down at 65535 so it stays a valid port.
  const std::string other_port = std::to_string(server_->port() == 65535 ? 65534 : server_->port() + 1);
  for (const std::string& origin :
       {std::string("http://192.0.2.77:") + std::to_string(server_->port()), std::string("http://10.1.2.3:5000"),
        "http://127.0.0.2:" + other_port, "https://127.0.0.2:" + std::to_string(server_->port()),
        own("127.0.0.2.evil.example"), own("0x7f.0.0.2")}) {
    SCOPED_TRACE(origin);
    if (origin == own(lanAddress().value_or(""))) continue;
    const auto refused = get("/api/companies", {{"Origin", origin}});
    // A refused origin gets 403 and no CORS header.
    EXPECT_EQ(refused->status, 403);
    EXPECT_FALSE(refused->has_header("Access-Control-Allow-Origin"));
  }
}

TEST_F(UiPages, ABrowserOnAnotherPcGetsThePageButNotTheMainPcCalls) {
  const auto lan = lanAddress();
  if (!lan) GTEST_SKIP() << "no non-loopback interface to call from";
  createCompany("Sharma Traders");
  // The server is restarted listening on all interfaces so the client can reach it at its LAN
  // address.
  startServer({.host = "0.0.0.0"});
  auto client = server_->client(*lan);
  const httplib::Headers from_page = {{"Origin", own(*lan)}};

  // From the LAN address, the page, the company list and login all work.
  EXPECT_EQ(client.Get("/app/", from_page)->status, 200);
  const auto listed = client.Get("/api/companies", from_page);
  EXPECT_EQ(listed->status, 200);
  EXPECT_EQ(listed->get_header_value("Access-Control-Allow-Origin"), own(*lan));
  const auto logged_in = client.Post("/api/login", from_page,
                                     R"({"company_id":1,"username":"asha","password":"secret-1"})", "application/json");
  EXPECT_EQ(envelopeOf(logged_in)["success"], true);

  // The folder's fingerprint is taken before the company-creation and current-path calls. Both are
  // refused with 403, and the unchanged fingerprint shows nothing was written.
  const auto before = folderFingerprint(data_dir_);
  const auto created = client.Post(
      "/api/company", from_page,
      R"({"company_name":"LAN Co","books_begin_from":"2025-04-01","admin_username":"x","admin_password":"y"})",
      "application/json");
  EXPECT_EQ(created->status, 403);
  EXPECT_EQ(client.Get("/api/system/current-path", from_page)->status, 403);
  EXPECT_EQ(folderFingerprint(data_dir_), before);
}

TEST_F(UiPages, TheLoginThrottleHoldsForABrowserOnAnotherPc) {
  const auto lan = lanAddress();
  if (!lan) GTEST_SKIP() << "no non-loopback interface to call from";
  createCompany("Sharma Traders");
  startServer({.host = "0.0.0.0"});
  auto client = server_->client(*lan);
  const httplib::Headers from_page = {{"Origin", own(*lan)}};
  // Posts a login for asha from the given client, always with the LAN page's origin.
  const auto attempt = [&](httplib::Client& from, const std::string& password) {
    return from.Post("/api/login", from_page, json({{"company_id", 1}, {"username", "asha"}, {"password", password}}).dump(),
                     "application/json");
  };
  // Ten wrong passwords, each refused with 403.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(attempt(client, "guess-" + std::to_string(i))->status, 403) << i;

  // Once throttled, even the right password gets 429.
  EXPECT_EQ(attempt(client, "secret-1")->status, 429);
  // Counted for the user, not for the address: another PC gets no fresh tries.
  auto main_pc = server_->client();
  EXPECT_EQ(attempt(main_pc, "secret-1")->status, 429);
}
