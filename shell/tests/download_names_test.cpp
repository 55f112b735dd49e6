/*
 * Checks how download file names are made safe and unique. safe_download_name turns a
 * page-suggested name into a single file name that stays inside the downloads folder.
 * unique_download_path joins that name to a folder and numbers copies, asking a caller-supplied
 * exists check about each candidate. The predicate lets these tests fake a folder's contents
 * without touching the disk.
 */
#include "core/download_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tavrello::shell {
namespace {

TEST(SafeDownloadName, KeepsNamesInsideTheDownloadsFolder) {
  // Slashes and backslashes become '_' and control characters are dropped. Leading and trailing
  // spaces and dots are trimmed, and a name left empty becomes "download". Non-ASCII text passes
  // through untouched.
  const std::pair<std::string, std::string> cases[] = {
      {"Tavrello_Daybook_1718000000000.csv", "Tavrello_Daybook_1718000000000.csv"},
      {"MSME_Form_1_15/8/2024.csv", "MSME_Form_1_15_8_2024.csv"},
      {"../../.bashrc", "_.._.bashrc"},
      {"..", "download"},
      {"", "download"},
      {"  . ", "download"},
      {"a\\b.csv", "a_b.csv"},
      {"tab\there\n.csv", "tabhere.csv"},
      {" Report .csv. ", "Report .csv"},
      {"₹ Ledger – हिन्दी.csv", "₹ Ledger – हिन्दी.csv"},
      {"/etc/passwd", "_etc_passwd"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(safe_download_name(in), out) << in;
}

TEST(SafeDownloadName, ShortensLongNamesKeepingTheExtension) {
  // The 304-byte name is cut to exactly 200 bytes with ".csv" kept, leaving 196 bytes of the stem.
  std::string name = safe_download_name(std::string(300, 'x') + ".csv");
  EXPECT_EQ(name.size(), 200u);
  EXPECT_TRUE(name.ends_with("xxx.csv"));

  // Multi-byte characters are never cut in half.
  std::string rupees;
  // 100 three-byte characters plus ".csv" make 304 bytes. Cutting on a character boundary leaves a
  // stem that is a multiple of 3 bytes, at most 65 characters (195 bytes).
  for (int i = 0; i < 100; ++i) rupees += "₹";  // 3 bytes each
  std::string cut = safe_download_name(rupees + ".csv");
  EXPECT_LE(cut.size(), 200u);
  EXPECT_TRUE(cut.ends_with("₹.csv"));
  EXPECT_EQ((cut.size() - 4) % 3, 0u);
}

// Each returned path joins the fake folder, so the next call must move on: the plain name, then "
// (1)", then " (2)", each placed before the extension.
TEST(UniqueDownloadPath, NumbersCopiesInsteadOfOverwriting) {
  std::set<std::string> taken;
  auto exists = [&taken](const std::string& p) { return taken.count(p) > 0; };
  const char* expected[] = {"/dl/Tavrello_BRS.csv", "/dl/Tavrello_BRS (1).csv", "/dl/Tavrello_BRS (2).csv"};
  for (const char* want : expected) {
    std::string got = unique_download_path("/dl", "Tavrello_BRS.csv", exists);
    EXPECT_EQ(got, want);
    taken.insert(got);
  }
}

TEST(UniqueDownloadPath, HandlesNamesWithoutOrWithSeveralDots) {
  // The number goes before the last dot only. A name with no dot, or whose only dot leads it, gets
  // the number at the end. A trailing slash on the folder is not doubled.
  auto always_first_taken = [](const std::string& p) {
    return p == "/dl/README" || p == "/dl/backup.tar.gz" || p == "/dl/.hidden";
  };
  EXPECT_EQ(unique_download_path("/dl/", "README", always_first_taken), "/dl/README (1)");
  EXPECT_EQ(unique_download_path("/dl", "backup.tar.gz", always_first_taken), "/dl/backup.tar (1).gz");
  EXPECT_EQ(unique_download_path("/dl", ".hidden", always_first_taken), "/dl/.hidden (1)");
}

TEST(UniqueDownloadPath, GivesUpOnAHopelesslyFullFolder) {
  int asked = 0;
  // With every candidate taken, the plain name and numbers 1 to 9999 are tried, 10000 checks in
  // all. The last candidate is returned rather than an error.
  std::string got = unique_download_path("/dl", "a.csv", [&asked](const std::string&) {
    ++asked;
    return true;
  });
  EXPECT_EQ(asked, 10000);
  EXPECT_EQ(got, "/dl/a (9999).csv");
}

}  // namespace
}  // namespace tavrello::shell
