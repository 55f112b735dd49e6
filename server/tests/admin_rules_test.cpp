// Pure rules of the administration calls: which LAN address to offer first,
// how backup files are named and which of them rotation keeps.

#include <gtest/gtest.h>

#include "app/scheduled_backups.hpp"
#include "app/support_service.hpp"
#include "domain/lan_address.hpp"

namespace {

using tavrello::app::backupsOfCompany;
using tavrello::app::readableSize;
using tavrello::app::scheduledBackupName;
using tavrello::domain::lanAddressesLikelyFirst;

TEST(LanAddress, OffersOfficeNetworksFirstAndNeverLoopbackOrIpv6) {
  const struct {
    const char* name;
    std::vector<std::string> interfaces;
    std::vector<std::string> offered;
  } cases[] = {
      {"only loopback", {"127.0.0.1", "::1"}, {}},
      {"home network after docker", {"127.0.0.1", "172.17.0.1", "192.168.1.20"}, {"192.168.1.20", "172.17.0.1"}},
      {"ten before public", {"203.0.113.5", "10.0.0.7"}, {"10.0.0.7", "203.0.113.5"}},
      {"link-local last", {"169.254.3.4", "100.64.0.2"}, {"100.64.0.2", "169.254.3.4"}},
      {"172 outside the private block is not private", {"172.32.0.1", "172.31.9.9"}, {"172.31.9.9", "172.32.0.1"}},
      {"duplicates and junk", {"192.168.0.2", "192.168.0.2", "fe80::1%eth0", "0.0.0.0", "1.2.3"}, {"192.168.0.2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lanAddressesLikelyFirst(c.interfaces), c.offered);
  }
}

TEST(BackupFiles, NamesSayWhichCompanyAndSortByAgeWhateverTheCompanyIsCalled) {
  // The " & " between the words becomes a single underscore. The company id is written as c3,
  // followed by the UTC stamp and a three-digit sequence number.
  EXPECT_EQ(scheduledBackupName("Sharma & Sons", 3, "20260401T101500Z", 1),
            "Tavrello_Sharma_Sons_c3_20260401T101500Z-001.tav");
  const std::vector<std::string> names = {
      "Tavrello_New_Name_c1_20260402T000000Z-001.tav",
      "Tavrello_Old_Name_c1_20260401T235959Z-002.tav",
      "Tavrello_Old_Name_c1_20260401T235959Z-001.tav",
      "Tavrello_Other_c11_20250101T000000Z-001.tav",   // company 11, not 1
      ".Tavrello_Old_Name_c1_20260403T000000Z-001.tav.part",
      "Tavrello_Old_Name_c1_notes.txt",
      "Tavrello_Sharma_Traders_2026-04-01.tav",  // a download, no company id
  };
  // Files are sorted by stamp and then by sequence, whatever the name part says. The hidden .part
  // file, the .txt notes and the download without a cN id are all left out.
  EXPECT_EQ(backupsOfCompany(names, 1), (std::vector<std::string>{
                                            "Tavrello_Old_Name_c1_20260401T235959Z-001.tav",
                                            "Tavrello_Old_Name_c1_20260401T235959Z-002.tav",
                                            "Tavrello_New_Name_c1_20260402T000000Z-001.tav",
                                        }));
  // The "_c11_" file belongs to company 11 alone and is not matched as company 1.
  EXPECT_EQ(backupsOfCompany(names, 11).size(), 1u);
}

TEST(SupportConsole, SizesReadLikeAFileManager) {
  EXPECT_EQ(readableSize(900), "900 bytes");
  // Units are powers of 1024, so 1536 bytes is 1.5 KB, shown with two decimals. Sizes below 1024
  // stay in bytes.
  EXPECT_EQ(readableSize(1536), "1.50 KB");
  EXPECT_EQ(readableSize(5u * 1024 * 1024), "5.00 MB");
  EXPECT_EQ(readableSize(3ull * 1024 * 1024 * 1024), "3.00 GB");
}

}  // namespace
