/*
 * Checks the embedded-asset lookup against a small fake site. resolve_asset maps a request path to
 * the asset that answers it: it tries the exact path, then "{path}.html", then
 * "{path}/index.html", and falls back to /index.html for anything else. find_asset only ever
 * matches paths exactly. percent_decode is checked on its own, since requests are decoded before
 * lookup.
 */
#include "core/asset_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrello::shell {
namespace {

// Only paths matter to the lookup rules; the bytes are never read here.
const unsigned char kNoBytes[] = {0};

// Every fake asset shares kNoBytes and the same fixed values in every other field, so entries
// differ only in path and only the lookup rules decide each result.
EmbeddedAsset asset(std::string_view path) { return {path, kNoBytes, 1, 1, "text/plain", "0123456789abcdef"}; }

// Holding both /help.html and /help/index.html pins which rule wins, and /reports.html serves the
// doubled-slash case. There is no /catalog entry, so those requests must fall back.
const std::vector<EmbeddedAsset> kSite = {
    asset("/index.html"),        asset("/assets/index-3f2a.js"), asset("/logo.png"),
    asset("/help.html"),         asset("/help/index.html"),      asset("/guide/index.html"),
    asset("/my file.png"),       asset("/reports.html"),
};

struct ResolveCase {
  std::string request;
  std::string expected;
};

class ResolveAsset : public testing::TestWithParam<ResolveCase> {};

// ASSERT_NE stops a case that resolved to nothing before the path is read through a null pointer.
TEST_P(ResolveAsset, FindsTheAnsweringAsset) {
  const EmbeddedAsset* found = resolve_asset(kSite, GetParam().request);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->path, GetParam().expected);
}

// Trailing and doubled slashes are dropped before the .html rules run. A ".." segment lands back
// on the index instead of climbing out. The /app prefix is stripped only as a whole segment, so
// /application/logo.png falls back.
INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveAsset,
    testing::Values(
        ResolveCase{"/", "/index.html"},
        ResolveCase{"", "/index.html"},
        ResolveCase{"/index.html", "/index.html"},
        ResolveCase{"/assets/index-3f2a.js", "/assets/index-3f2a.js"},
        ResolveCase{"assets/index-3f2a.js", "/assets/index-3f2a.js"},
        ResolveCase{"/logo.png", "/logo.png"},
        // "{path}.html" comes before "{path}/index.html".
        ResolveCase{"/help", "/help.html"},
        ResolveCase{"/guide", "/guide/index.html"},
        ResolveCase{"/guide/", "/guide/index.html"},
        ResolveCase{"/reports//", "/reports.html"},
        // Client-side routes and anything unknown show the UI.
        ResolveCase{"/catalog/share/5", "/index.html"},
        ResolveCase{"/catalog/share/", "/index.html"},
        ResolveCase{"/assets/missing.js", "/index.html"},
        ResolveCase{"/../index.html", "/index.html"},
        ResolveCase{"/my%20file.png", "/my file.png"},
        ResolveCase{"/%6Cogo.png", "/logo.png"},
        // The page names its files under /app/, where the server serves the same UI.
        ResolveCase{"/app/assets/index-3f2a.js", "/assets/index-3f2a.js"},
        ResolveCase{"/app/logo.png", "/logo.png"},
        ResolveCase{"/app/", "/index.html"},
        ResolveCase{"/app", "/index.html"},
        ResolveCase{"/application/logo.png", "/index.html"},
        ResolveCase{"/app/catalog/share/5", "/index.html"}));

// With no /index.html there is nothing to fall back to, so unknown paths and even "/" yield
// nullptr while exact paths still resolve.
TEST(ResolveAssetWithoutIndex, AnswersExactPathsAndNothingElse) {
  const std::vector<EmbeddedAsset> no_index = {asset("/logo.png")};
  ASSERT_NE(resolve_asset(no_index, "/logo.png"), nullptr);
  EXPECT_EQ(resolve_asset(no_index, "/catalog/share/5"), nullptr);
  EXPECT_EQ(resolve_asset(no_index, "/"), nullptr);
}

// find_asset does no normalising: a different letter case, a trailing slash or an empty table each
// make it miss.
TEST(FindAsset, IsExactAndCaseSensitive) {
  EXPECT_NE(find_asset(kSite, "/logo.png"), nullptr);
  EXPECT_EQ(find_asset(kSite, "/Logo.png"), nullptr);
  EXPECT_EQ(find_asset(kSite, "/logo.png/"), nullptr);
  EXPECT_EQ(find_asset({}, "/index.html"), nullptr);
}

// A '%' followed by two hex digits of either case becomes one byte. A lone '%', a single digit or
// non-hex characters are copied as they stand, so in "%%41" the first '%' stays and "%41" still
// decodes.
TEST(PercentDecode, DecodesValidEscapesAndKeepsBrokenOnes) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},        {"%41%42c", "ABc"},    {"a%2Fb", "a/b"},     {"%e2%82%b9", "\xE2\x82\xB9"},
      {"100%", "100%"},          {"%4", "%4"},          {"%zz1", "%zz1"},     {"%%41", "%A"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(percent_decode(in), out) << in;
}

}  // namespace
}  // namespace tavrello::shell
