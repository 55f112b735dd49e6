// The server's layers depend one way: http -> app -> domain, app -> store,
// with platform usable below http. This test reads the #include lines of
// every source file and fails on an include that points the wrong way.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

const std::filesystem::path kSourceDir = TAVRELLO_SERVER_SRC_DIR;

// Which of our layers each layer may include (its own is always allowed).
const std::map<std::string, std::set<std::string>> kAllowedLayers = {
    {"domain", {}},
    {"platform", {}},
    {"store", {"domain", "platform"}},
    {"app", {"domain", "store", "platform"}},
    {"http", {"app", "domain", "store", "platform"}},
};

// Outside headers that belong to one layer only.
const std::map<std::string, std::string> kOwnedHeaders = {
    {"sqlite3.h", "store"},
    {"httplib.h", "http"},
    {"curl/curl.h", "platform"},
    {"zlib.h", "platform"},
};

}  // namespace

TEST(Layering, IncludesPointOnlyDownward) {
  int files_checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceDir)) {
    if (!entry.is_regular_file()) continue;
    const auto relative = std::filesystem::relative(entry.path(), kSourceDir);
    const std::string layer = relative.begin()->string();
    if (!kAllowedLayers.contains(layer)) continue;  // main.cpp wires everything
    ++files_checked;

    std::ifstream in(entry.path());
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
      ++line_number;
      const auto start = line.find_first_not_of(" \t");
      if (start == std::string::npos || line.compare(start, 8, "#include") != 0) continue;
      const auto open = line.find_first_of("<\"", start);
      const auto close = line.find_first_of(">\"", open + 1);
      if (open == std::string::npos || close == std::string::npos) continue;
      const std::string header = line.substr(open + 1, close - open - 1);
      const std::string where = relative.string() + ":" + std::to_string(line_number) + " includes " + header;

      if (const auto owned = kOwnedHeaders.find(header); owned != kOwnedHeaders.end()) {
        EXPECT_EQ(layer, owned->second) << where;
      }
      const auto slash = header.find('/');
      if (slash == std::string::npos) continue;
      const std::string target = header.substr(0, slash);
      if (!kAllowedLayers.contains(target) || target == layer) continue;
      EXPECT_TRUE(kAllowedLayers.at(layer).contains(target)) << where;
    }
  }
  EXPECT_GT(files_checked, 20);
}
