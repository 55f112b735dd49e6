/*
 * These tests check how the server turns arguments and environment variables into options, where
 * the data directory goes and how it is created, how the installation keys file is made and
 * reused, and which addresses count as loopback. The environment is passed in as a lookup function
 * built from a map, so no case depends on the real process environment. Each file-system test
 * works in its own TestFolder. The installation tests call initialiseCrypto first, because key
 * creation needs it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/command_line.hpp"
#include "platform/data_dir.hpp"
#include "platform/installation.hpp"
#include "platform/network.hpp"
#include "test_folder.hpp"

namespace platform = tavrello::platform;

namespace {

// The returned closure owns the map, and any name it doesn't hold yields nullopt, just like an
// unset variable.
platform::EnvironmentLookup fakeEnvironment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
    const auto found = values.find(std::string(name));
    return found == values.end() ? std::nullopt : std::optional(found->second);
  };
}

platform::CommandLine parse(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
  // HOME is filled in unless the case sets it, so the default data directory can always be
  // resolved. For example, with no XDG_DATA_HOME it becomes /home/…/.local/share/Tavrello.
  if (!env.contains("HOME")) env["HOME"] = "/home/asha";
  return platform::parseCommandLine(args, fakeEnvironment(std::move(env)));
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(CommandLine, DefaultsFlagsAndEnvironment) {
  const auto defaults = parse({});
  ASSERT_TRUE(defaults.options) << defaults.error;
  EXPECT_EQ(defaults.options->port, 5000);
  EXPECT_EQ(defaults.options->host, "0.0.0.0");
  EXPECT_EQ(defaults.options->data_dir, "/home/asha/.local/share/Tavrello");
  EXPECT_FALSE(defaults.options->test_routes);

  // Both "--name value" and "--name=value" forms are accepted in one call, and each flag overrides
  // its environment variable.
  const auto flags = parse({"--port", "6001", "--data-dir=/srv/books", "--host", "127.0.0.1"},
                           {{"TAVRELLO_PORT", "7000"}, {"TAVRELLO_DATA_DIR", "/elsewhere"}});
  ASSERT_TRUE(flags.options) << flags.error;
  EXPECT_EQ(flags.options->port, 6001);  // a flag beats the environment
  EXPECT_EQ(flags.options->data_dir, "/srv/books");
  EXPECT_EQ(flags.options->host, "127.0.0.1");

  const auto env = parse({}, {{"TAVRELLO_PORT", "7000"},
                              {"TAVRELLO_DATA_DIR", "/elsewhere/./books/"},
                              {"TAVRELLO_ALLOWED_ORIGINS", " http://127.0.0.1:4173/ ,, app://other "},
                              {"TAVRELLO_TEST_ROUTES", "1"}});
  ASSERT_TRUE(env.options) << env.error;
  EXPECT_EQ(env.options->port, 7000);
  // The path is normalised lexically: the "." part is dropped and the trailing slash kept.
  EXPECT_EQ(env.options->data_dir, "/elsewhere/books/");
  // The list is split on commas, each item is trimmed, the empty item between ",," is dropped, and
  // a trailing slash is removed from an origin.
  EXPECT_EQ(env.options->extra_origins, (std::vector<std::string>{"http://127.0.0.1:4173", "app://other"}));
  EXPECT_TRUE(env.options->test_routes);

  // With --help, options is still present, so it is dereferenced without a check.
  EXPECT_TRUE(parse({"--help"}).options->show_help);
}

TEST(CommandLine, RefusesBadInput) {
  // The refused inputs are: a flag with no value, ports 0 and 65536 just outside 1–65535, trailing
  // non-digits, a negative port, empty host and data directory, an unknown flag and a stray
  // positional argument.
  const std::vector<std::vector<std::string>> bad = {
      {"--port"}, {"--port", "0"}, {"--port", "65536"}, {"--port", "50x"}, {"--port=-1"},
      {"--host="}, {"--data-dir="}, {"--verbose"}, {"extra"},
  };
  for (const auto& args : bad) {
    // The trace label is the first argument plus the second when there is one, e.g. "--port 0".
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
    const auto result = parse(args);
    EXPECT_FALSE(result.options.has_value());
    EXPECT_FALSE(result.error.empty());
  }
  // A non-numeric port is refused from the environment just as from a flag.
  EXPECT_FALSE(parse({}, {{"TAVRELLO_PORT", "http"}}).options.has_value());
}

TEST(DataDir, FollowsXdgThenHome) {
  EXPECT_EQ(platform::defaultDataDir(fakeEnvironment({{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/a"}})),
            std::filesystem::path("/x/data/Tavrello"));
  // A relative XDG_DATA_HOME is to be ignored.
  EXPECT_EQ(platform::defaultDataDir(fakeEnvironment({{"XDG_DATA_HOME", "data"}, {"HOME", "/home/a"}})),
            std::filesystem::path("/home/a/.local/share/Tavrello"));
  // With neither XDG_DATA_HOME nor HOME there is nothing to build a default from, so the result is
  // empty.
  EXPECT_FALSE(platform::defaultDataDir(fakeEnvironment({})).has_value());
}

TEST(DataDir, IsCreatedPrivateWithItsParents) {
  TestFolder folder;
  const auto dir = folder / "a/b/Tavrello";
  // The directory is made with its missing parents and mode 0700. Calling again on an existing
  // directory must not throw, but a path that is a plain file must.
  platform::ensureDataDir(dir);
  struct stat info {};
  ASSERT_EQ(::stat(dir.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  platform::ensureDataDir(dir);  // existing: fine

  std::ofstream(folder / "plain-file") << "x";
  EXPECT_THROW(platform::ensureDataDir(folder / "plain-file"), std::runtime_error);
}

TEST(Installation, CreatedOnceWithPrivateModeAndReused) {
  platform::initialiseCrypto();
  TestFolder folder;
  // The second argument is a time in seconds since the Unix epoch, which becomes the ISO-8601
  // "created" stamp.
  const auto first = platform::loadOrCreateInstallation(folder.path(), 1'700'000'000);
  EXPECT_EQ(first.token_key.size(), 32u);
  EXPECT_EQ(first.secrets_key.size(), 32u);
  EXPECT_NE(first.token_key, first.secrets_key);
  EXPECT_EQ(first.created, "2023-11-14T22:13:20Z");

  const auto path = platform::installationFilePath(folder.path());
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const auto doc = nlohmann::json::parse(readFile(path));
  // The keys are stored as base64 strings in the JSON file.
  EXPECT_EQ(doc["token_key"], platform::base64Encode(first.token_key));
  EXPECT_EQ(doc["secrets_key"], platform::base64Encode(first.secrets_key));

  // A later time on the second call proves the file is read back, not rewritten, because "created"
  // keeps the first value.
  const auto again = platform::loadOrCreateInstallation(folder.path(), 1'800'000'000);
  EXPECT_EQ(again.token_key, first.token_key);
  EXPECT_EQ(again.secrets_key, first.secrets_key);
  EXPECT_EQ(again.created, first.created);
  // Only the installation file is left; no temporary file lingers.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(Installation, DamagedFileIsRefusedAndKept) {
  platform::initialiseCrypto();
  // The damaged contents are: an empty file, non-JSON, a JSON array, a missing token_key, a
  // token_key of another shape, and a token_key of the wrong JSON type.
  const std::string bad_contents[] = {
      "",
      "not json",
      "[]",
      R"({"secrets_key":"qSgGZhrWvGyEuzD7vw10GzCvjnj1zciBYQtYSAhzGCg="})",
      R"({"token_key":"c2hvcnQ=","secrets_key":"qSgGZhrWvGyEuzD7vw10GzCvjnj1zciBYQtYSAhzGCg="})",
      R"({"token_key":42,"secrets_key":"qSgGZhrWvGyEuzD7vw10GzCvjnj1zciBYQtYSAhzGCg="})",
  };
  for (const auto& contents : bad_contents) {
    SCOPED_TRACE(contents);
    // A fresh folder for each case means an earlier case's file cannot affect the next one.
    TestFolder folder;
    const auto path = platform::installationFilePath(folder.path());
    std::ofstream(path) << contents;
    EXPECT_THROW(platform::loadOrCreateInstallation(folder.path(), 0), platform::InstallationError);
    // On a damaged file the loader throws instead of generating new keys over it, so the original
    // bytes stay for inspection.
    EXPECT_EQ(readFile(path), contents);  // never replaced by fresh keys
  }
}

TEST(Network, RecognisesLoopbackAddresses) {
  for (const char* yes : {"127.0.0.1", "127.1.2.3", "::1", "::ffff:127.0.0.1"}) EXPECT_TRUE(platform::isLoopbackAddress(yes)) << yes;
  for (const char* no : {"10.0.0.1", "192.168.1.15", "::2", "fe80::1", "", "localhost"}) {
    EXPECT_FALSE(platform::isLoopbackAddress(no)) << no;
  }
  // This assumes the machine running the test has a loopback interface with 127.0.0.1.
  const auto addresses = platform::localInterfaceAddresses();
  EXPECT_NE(std::find(addresses.begin(), addresses.end(), "127.0.0.1"), addresses.end());
}
