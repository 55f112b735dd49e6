// Pure rules: dates and financial years, secret setting names, client
// folder paths, the login throttle and the default books.

#include <gtest/gtest.h>

#include <set>

#include "domain/calendar.hpp"
#include "domain/client_path.hpp"
#include "domain/default_books.hpp"
#include "domain/echo_text.hpp"
#include "domain/gstin.hpp"
#include "domain/login_throttle.hpp"
#include "domain/secret_fields.hpp"

using namespace tavrello::domain;

// parseIsoDate wants zero-padded YYYY-MM-DD with a real day and ignores a time after it.
// 2000-02-29 passes as a leap day while 2025-02-29 does not, and 1899-12-31 is refused.
TEST(Calendar, ParsesOnlyRealIsoDates) {
  const std::pair<const char*, bool> cases[] = {
      {"2024-04-01", true},  {"2024-02-29", true},  {"2025-02-29", false}, {"2024-04-01T10:00:00Z", true},
      {"2024-4-1", false},   {"01/04/2024", false}, {"2024-13-01", false}, {"2024-04-31", false},
      {"", false},           {"abcd-ef-gh", false}, {"1899-12-31", false}, {"2000-02-29", true},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(parseIsoDate(text).has_value(), valid) << text;
  EXPECT_EQ(formatIsoDate(*parseIsoDate("2024-04-01T23:59:59")), "2024-04-01");
}

// booksSpan gives the financial year that holds today and how many years the books cover. Books
// begun 2023-06-15 span 2023-24, 2024-25 and 2025-26 by 2026-01-10, so 3.
TEST(Calendar, FinancialYearsRunFromAprilToMarch) {
  struct Case {
    const char* begins;
    const char* today;
    const char* year;
    int total;
  };
  // Books that begin after today report their first year and a count of 1, and the year after 1999
  // is written with two digits as "00".
  const Case cases[] = {
      {"2024-04-01", "2024-04-01", "2024-25", 1},  // the first day
      {"2024-04-01", "2025-03-31", "2024-25", 1},  // the last day of the same year
      {"2024-04-01", "2025-04-01", "2025-26", 2},
      {"2023-06-15", "2026-01-10", "2025-26", 3},
      {"2027-04-01", "2026-05-01", "2027-28", 1},  // books that begin later
      {"1999-04-01", "2000-01-01", "1999-00", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.begins) + " / " + c.today);
    const auto span = booksSpan(*parseIsoDate(c.begins), *parseIsoDate(c.today));
    EXPECT_EQ(span.financial_year, c.year);
    EXPECT_EQ(span.total_years, c.total);
  }
  // 2026-03-31 still belongs to the year begun 2025-04-01; the next day starts a new one.
  EXPECT_EQ(financialYearBeginning(*parseIsoDate("2026-03-31")), (Date{2025, 4, 1}));
  EXPECT_EQ(financialYearBeginning(*parseIsoDate("2026-04-01")), (Date{2026, 4, 1}));
}

// The plain names hold "key" or "pass" only inside a longer word (hockey, keyboardLayout,
// passage), so a bare substring match does not make a name secret.
TEST(SecretFields, OneRuleForNamedAndFutureSecrets) {
  for (const char* secret : {"nicPassword", "smtp_pass", "aiApiKey", "gstinApiKey", "ewayPassword", "bank_password",
                             "sms_apikey", "razorpayKey", "webhook_key", "clientSecret", "whatsappToken",
                             "cloud_token", "erpPass"}) {
    EXPECT_TRUE(isSecretSettingName(secret)) << secret;
  }
  for (const char* plain : {"darkMode", "smtp_user", "smtp_host", "nicUsername", "companyLogo", "print_showBank",
                            "stockValuationMethod", "adminWhatsappNumber", "hockey", "keyboardLayout", "passage"}) {
    EXPECT_FALSE(isSecretSettingName(plain)) << plain;
  }
}

// Good paths lose doubled slashes, "." parts and a trailing slash. ".." counts only as a whole
// part, so "/home/..data" passes, and "/devices" passes while "/dev" is refused.
TEST(ClientPath, NormalisesGoodPathsAndNamesWhyOthersAreRefused) {
  const std::pair<const char*, const char*> good[] = {
      {"/", "/"}, {"/home/asha/", "/home/asha"}, {"/home//asha/./Data", "/home/asha/Data"},
      {"/media/asha/USB DRIVE", "/media/asha/USB DRIVE"}, {"/devices", "/devices"}, {"/home/..data", "/home/..data"},
  };
  for (const auto& [text, normalised] : good) {
    const auto checked = checkClientFolderPath(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(checked)) << text;
    EXPECT_EQ(std::get<std::string>(checked), normalised);
  }
  // Refused: empty, relative, Windows drive and network-share forms, any ".." part, and the /dev,
  // /proc and /sys trees, even when reached through "/./proc".
  for (const char* bad : {"", "relative", "C:\\Data", "\\\\server\\share", "//server/share", "/home/../etc",
                          "/home/asha/..", "/dev", "/dev/sda1", "/proc/1/root", "/sys/kernel", "/./proc"}) {
    EXPECT_TRUE(std::holds_alternative<PathRefusal>(checkClientFolderPath(bad))) << bad;
  }
  // An embedded NUL, passed with an explicit length of 8, and a 5001-character path are refused as
  // well.
  EXPECT_TRUE(std::holds_alternative<PathRefusal>(checkClientFolderPath(std::string_view("/tmp/a\0b", 8))));
  EXPECT_TRUE(std::holds_alternative<PathRefusal>(checkClientFolderPath("/" + std::string(5000, 'a'))));
}

// Nine failures in the last 100 seconds still allow a try. The tenth locks until the oldest, at
// now - 100, is 900 seconds old, 800 seconds away.
TEST(LoginThrottle, TenFailuresInFifteenMinutesLockUntilTheOldestLeaves) {
  const std::int64_t now = 1'000'000;
  std::vector<std::int64_t> failures;
  for (int i = 0; i < 9; ++i) failures.push_back(now - 100 + i);
  EXPECT_EQ(secondsUntilNextAttempt(failures, now), 0);  // nine: still allowed
  failures.push_back(now - 1);
  EXPECT_EQ(secondsUntilNextAttempt(failures, now), 900 - 100);  // the oldest of the ten leaves first
  EXPECT_EQ(secondsUntilNextAttempt(failures, now - 100 + 900), 0);
  // Failures older than the window do not count.
  std::vector<std::int64_t> old(20, now - 900);
  EXPECT_EQ(secondsUntilNextAttempt(old, now), 0);
  EXPECT_EQ(secondsUntilNextAttempt({}, now), 0);
  // throttleKey lower-cases the name, so spellings that differ only in case share one count.
  EXPECT_EQ(throttleKey("AsHa Verma"), "asha verma");
}

TEST(DefaultBooks, ChartIsCompleteAndConsistent) {
  // Keys are collected in list order, so each parent must come before its children. Keys must be
  // unique, each ledger's group must exist or be empty, and the counts are fixed at 28 groups and
  // 19 voucher types.
  std::set<std::string_view> keys;
  for (const auto& group : defaultGroups()) {
    if (!group.parent_key.empty()) {
      EXPECT_TRUE(keys.contains(group.parent_key)) << group.name << " before its parent";
    }
    EXPECT_TRUE(keys.insert(group.key).second) << group.key;
  }
  EXPECT_EQ(defaultGroups().size(), 28u);
  for (const auto& ledger : defaultLedgers()) {
    EXPECT_TRUE(ledger.group_key.empty() || keys.contains(ledger.group_key)) << ledger.name;
  }
  EXPECT_EQ(builtInVoucherTypes().size(), 19u);
  // A sub-group has its parent's nature.
  for (const auto& group : defaultGroups()) {
    for (const auto& parent : defaultGroups()) {
      if (parent.key == group.parent_key) {
        EXPECT_EQ(group.nature, parent.nature) << group.name;
      }
    }
  }
}

// max counts characters, not bytes. Longer text is cut to max characters and gets an ellipsis, and
// newlines, tabs and carriage returns become spaces.
TEST(EchoedInput, KeepsShortTextAndCutsLongTextOnACharacter) {
  const struct {
    std::string input;
    std::size_t max;
    std::string echoed;
  } cases[] = {
      {"Basmati Rice", 60, "Basmati Rice"},
      {"", 60, ""},
      {std::string(61, 'a'), 60, std::string(60, 'a') + "…"},
      {std::string(60, 'a'), 60, std::string(60, 'a')},
      {"line one\nline\ttwo\r", 60, "line one line two "},
      // Devanagari: three bytes a character, never cut inside one.
      {"चावल बासमती", 4, "चावल…"},
      {"₹₹₹", 2, "₹₹…"},
  };
  for (const auto& c : cases) EXPECT_EQ(echoed(c.input, c.max), c.echoed) << c.input;
  // Called without a max, a megabyte of text is cut to 60 characters plus the bytes of the
  // ellipsis.
  EXPECT_EQ(echoed(std::string(1 << 20, 'x')).size(), 60u + std::string("…").size());
}

// checkRegisteredGstin accepts surrounding spaces and lower case and takes an empty value as no
// problem. It still checks state, characters, length and check character, but not the PAN shape,
// so a UIN passes.
TEST(RegisteredGstin, ChecksTheCheckCharacterButNotThePanShape) {
  const std::pair<const char*, GstinProblem> cases[] = {
      {"", GstinProblem::None},
      {"27AAPFU0939F1ZV", GstinProblem::None},
      {" 27aapfu0939f1zv ", GstinProblem::None},
      {"0717UNO00157UNO", GstinProblem::None},  // a UIN: no PAN inside, same check character
      {"23AAACB1234F1ZX", GstinProblem::WrongCheckCharacter},
      {"27AAPFU0939F1Z", GstinProblem::WrongLength},
      {"27AAPFU0939F-ZV", GstinProblem::BadCharacters},
      {"00AAPFU0939F1ZV", GstinProblem::UnknownState},
  };
  for (const auto& [gstin, problem] : cases) EXPECT_EQ(checkRegisteredGstin(gstin), problem) << gstin;
}
