#include "core/url_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrello::shell {
namespace {

struct NavigationCase {
  std::string uri;
  NavigationTarget expected;
};

class ClassifyNavigation : public testing::TestWithParam<NavigationCase> {};

TEST_P(ClassifyNavigation, SendsEachAddressToItsPlace) {
  EXPECT_EQ(classify_navigation(GetParam().uri), GetParam().expected) << GetParam().uri;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ClassifyNavigation,
    testing::Values(
        NavigationCase{"app://ui/", NavigationTarget::InView},
        NavigationCase{"app://ui", NavigationTarget::InView},
        NavigationCase{"app://ui/catalog/share/5?x=1#top", NavigationTarget::InView},
        NavigationCase{"APP://UI/index.html", NavigationTarget::InView},
        NavigationCase{"about:blank", NavigationTarget::InView},
        NavigationCase{"blob:app://ui/6f1c-22", NavigationTarget::InView},
        NavigationCase{"data:text/csv;charset=utf-8,a,b", NavigationTarget::InView},
        NavigationCase{"https://ewaybillgst.gov.in/", NavigationTarget::SystemBrowser},
        NavigationCase{"http://127.0.0.1:5000/", NavigationTarget::SystemBrowser},
        NavigationCase{"HTTPS://wa.me/919800000000?text=Hi", NavigationTarget::SystemBrowser},
        // Look-alikes of the UI's own origin are somewhere else.
        NavigationCase{"app://ui.example.com/", NavigationTarget::Refused},
        NavigationCase{"app://ui@evil/", NavigationTarget::Refused},
        NavigationCase{"app://uix/", NavigationTarget::Refused},
        NavigationCase{"app://other/", NavigationTarget::Refused},
        NavigationCase{"file:///etc/passwd", NavigationTarget::Refused},
        NavigationCase{"javascript:alert(1)", NavigationTarget::Refused},
        NavigationCase{"mailto:accounts@example.com", NavigationTarget::Refused},
        NavigationCase{"ftp://example.com/", NavigationTarget::Refused},
        NavigationCase{"", NavigationTarget::Refused},
        NavigationCase{"not a url", NavigationTarget::Refused}));

struct OpenCase {
  std::string uri;
  bool openable;
};

class OpenInBrowser : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenInBrowser, AcceptsOnlyPlainHttpAndHttps) {
  EXPECT_EQ(is_openable_in_browser(GetParam().uri), GetParam().openable) << GetParam().uri;
}

// Only http or https with a non-empty host passes. Missing slashes, an empty host, a port with
// non-digits or an over-large value, an unclosed IPv6 bracket and user info all fail. Spaces,
// control characters, backslashes, leading whitespace and other schemes fail too.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenInBrowser,
    testing::Values(
        OpenCase{"https://example.com", true},
        OpenCase{"https://example.com/docs?q=gst&x=1#part", true},
        OpenCase{"http://192.168.1.20:5000/api", true},
        OpenCase{"https://[2001:db8::1]:8443/", true},
        OpenCase{"https://services.gst.gov.in/services/searchtp", true},
        OpenCase{"https://", false},
        OpenCase{"https:/example.com", false},
        OpenCase{"https:example.com", false},
        OpenCase{"https://:443/", false},
        OpenCase{"https://example.com:44a3/", false},
        OpenCase{"https://example.com:123456/", false},
        OpenCase{"https://[2001:db8::1/", false},
        OpenCase{"https://user:pw@example.com/", false},
        OpenCase{"https://example.com/a b", false},
        OpenCase{"https://example.com/\n", false},
        OpenCase{"https://example.com\\@evil.com/", false},
        OpenCase{" https://example.com", false},
        OpenCase{"mailto:a@example.com", false},
        OpenCase{"file:///etc/passwd", false},
        OpenCase{"javascript:alert(1)//https://x", false},
        OpenCase{"app://ui/", false},
        OpenCase{"", false}));

TEST(OpenInBrowser, RefusesOverlongAddresses) {
  // The prefix is 20 bytes, so 8020 bytes pass and 9020 fail; the length limit lies between the
  // two.
  EXPECT_TRUE(is_openable_in_browser("https://example.com/" + std::string(8000, 'a')));
  EXPECT_FALSE(is_openable_in_browser("https://example.com/" + std::string(9000, 'a')));
}

TEST(StartUri, BuildsDeepLinksFromPlainPaths) {
  EXPECT_EQ(start_uri(""), "app://ui/");
  EXPECT_EQ(start_uri("/"), "app://ui/");
  EXPECT_EQ(start_uri("/catalog/share/5"), "app://ui/catalog/share/5");
  EXPECT_EQ(start_uri("/reports?from=2024-04-01#top"), "app://ui/reports?from=2024-04-01#top");
  // A missing leading slash, a "//" that would start a new host, spaces, quotes, angle brackets,
  // backslashes or control characters make start_uri return nullopt.
  for (const char* bad : {"catalog", "//evil.com/x", "/a b", "/a\"b", "/<script>", "/a\\b", "/\n"})
    EXPECT_EQ(start_uri(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace tavrello::shell
