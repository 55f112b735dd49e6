// Rules about how the server's code and tests are written that the compiler
// does not check. Each reads the source files themselves.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSourceDir = TAVRELLO_SERVER_SRC_DIR;

std::vector<std::filesystem::path> sourceFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& root : {kSourceDir, kSourceDir.parent_path() / "tests"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const auto extension = entry.path().extension();
      if (entry.is_regular_file() && (extension == ".cpp" || extension == ".hpp")) files.push_back(entry.path());
    }
  }
  return files;
}

// A range-for over a part of a call's result, as in
//   for (const auto& entry : book(...)["entries"])
// iterates freed memory: before C++23 only the part's reference lives on,
// the returned object itself dies before the first turn of the loop. (An
// API test did this and failed now and then, when the freed map had been
// reused.) Keep the result in a named variable first.
const std::regex kLoopOverPartOfTemporary(
    R"(for \((const )?auto&{1,2} [^:]+ : [A-Za-z_][\w:]*\([^;]*\)(\[|\.at\(|\.items\(\)))");

}  // namespace

TEST(SourceRules, NoLoopRunsOverPartOfATemporary) {
  // The rule finds what it is written for.
  EXPECT_TRUE(std::regex_search(R"(for (const auto& entry : book("2025-06-01", "2025-06-30", false)["entries"]) {)",
                                kLoopOverPartOfTemporary));
  EXPECT_TRUE(std::regex_search(R"(for (auto& [key, value] : call("GET", path).items()) {)", kLoopOverPartOfTemporary));
  EXPECT_FALSE(std::regex_search(R"(for (const auto& entry : june["entries"]) {)", kLoopOverPartOfTemporary));
  EXPECT_FALSE(std::regex_search(R"(for (const auto& line : body.value("postings", json::array())) {)",
                                 kLoopOverPartOfTemporary));

  const auto files = sourceFiles();
  ASSERT_GT(files.size(), 50u);
  for (const auto& path : files) {
    std::ifstream in(path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (path.filename() == "source_rules_test.cpp") continue;  // the examples above
      EXPECT_FALSE(std::regex_search(line, kLoopOverPartOfTemporary))
          << path.lexically_relative(kSourceDir.parent_path()).string() << ":" << number << ": " << line;
    }
  }
}
