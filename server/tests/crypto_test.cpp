/*
 * Checks the platform crypto helpers against fixed inputs and outputs: standard and URL-safe
 * base64 with strict decoding, HMAC-SHA-256, constant-time comparison, random bytes, sealing of
 * secrets and incremental SHA-256. The Crypto fixture calls initialiseCrypto once before its
 * tests. The secret-box test calls it itself, and the SHA-256 test uses only the hasher. The hex
 * helper turns digest bytes into lower-case text so they can be compared with expected strings.
 */
#include "platform/crypto.hpp"

#include <gtest/gtest.h>

#include <string>

namespace platform = tavrello::platform;

class Crypto : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::initialiseCrypto(); }
};

namespace {

// Each byte becomes two lower-case digits, high nibble first, so 0xfb gives "fb".
std::string hex(std::span<const unsigned char> bytes) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (unsigned char b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

std::string asText(const platform::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST_F(Crypto, Base64MatchesTheStandardAlphabetWithPadding) {
  // RFC 4648 section 10 vectors.
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(platform::base64Encode(platform::asBytes(plain)), encoded);
    const auto decoded = platform::base64Decode(encoded);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(asText(*decoded), plain);
  }
  // Decoding refuses missing or short padding, too much padding, characters outside the alphabet,
  // inner spaces and the URL-safe characters, returning no value.
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!", "Zm9v Zg==", "_-8="}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(platform::base64Decode(bad).has_value());
  }
}

TEST_F(Crypto, Base64UrlIsUrlSafeUnpaddedAndStrict) {
  const unsigned char bytes[] = {0xfb, 0xff, 0xbf};  // "+/+/" in the standard alphabet
  EXPECT_EQ(platform::base64UrlEncode(bytes), "-_-_");
  EXPECT_EQ(platform::base64UrlEncode(platform::asBytes("f")), "Zg");
  const auto decoded = platform::base64UrlDecode("-_-_");
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, platform::Bytes(std::begin(bytes), std::end(bytes)));
  // Padding, the other alphabet and non-canonical trailing bits ("Zh"
  // decodes to the same byte as "Zg" in lenient decoders) are all refused.
  for (const char* bad : {"Zg==", "+/+/", "Zh", "Z", "Zm9v.", "Zm 9v"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(platform::base64UrlDecode(bad).has_value());
  }
}

// The keys (twenty 0x0b bytes, and "Jefe") and messages are fixed vectors, and the expected hex is
// compared whole.
TEST_F(Crypto, HmacSha256MatchesRfc4231) {
  const platform::Bytes key1(20, 0x0b);
  EXPECT_EQ(hex(platform::hmacSha256(key1, "Hi There")),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  EXPECT_EQ(hex(platform::hmacSha256(platform::asBytes("Jefe"), "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

// Operands of unequal length, an empty one included, compare unequal rather than comparing a
// prefix.
TEST_F(Crypto, ConstantTimeEqualsComparesLengthAndContent) {
  const platform::Bytes a = {1, 2, 3};
  EXPECT_TRUE(platform::constantTimeEquals(a, platform::Bytes{1, 2, 3}));
  EXPECT_FALSE(platform::constantTimeEquals(a, platform::Bytes{1, 2, 4}));
  EXPECT_FALSE(platform::constantTimeEquals(a, platform::Bytes{1, 2}));
  EXPECT_FALSE(platform::constantTimeEquals(a, platform::Bytes{}));
}

// Two 32-byte draws matching by chance is vanishingly unlikely, so inequality can be asserted.
TEST_F(Crypto, RandomBytesHaveTheAskedLengthAndDiffer) {
  const auto first = platform::randomBytes(32);
  const auto second = platform::randomBytes(32);
  EXPECT_EQ(first.size(), 32u);
  EXPECT_NE(first, second);
}

// Sealing the same text twice gives different results, so each seal carries its own nonce. The
// plaintext must not show in the sealed text, and an empty secret round-trips.
TEST(SecretBox, SealsWithAFreshNonceAndRefusesTamperingOrAnotherKey) {
  tavrello::platform::initialiseCrypto();
  const auto key = tavrello::platform::randomBytes(32);
  const std::string first = tavrello::platform::sealSecret(key, "Nic#Portal-2024");
  const std::string second = tavrello::platform::sealSecret(key, "Nic#Portal-2024");
  EXPECT_NE(first, second);  // random nonce per value
  EXPECT_TRUE(tavrello::platform::looksSealed(first));
  EXPECT_EQ(first.find("Nic#Portal"), std::string::npos);
  EXPECT_EQ(tavrello::platform::openSecret(key, first), "Nic#Portal-2024");
  EXPECT_EQ(tavrello::platform::openSecret(key, tavrello::platform::sealSecret(key, "")), "");

  // The third-from-last character is switched between 'A' and 'B' so that it always changes.
  // openSecret must then give no value, as it must for another key, for plain text and for a short
  // malformed value.
  std::string tampered = first;
  tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(tavrello::platform::openSecret(key, tampered));
  EXPECT_FALSE(tavrello::platform::openSecret(tavrello::platform::randomBytes(32), first));
  EXPECT_FALSE(tavrello::platform::openSecret(key, "plain text"));
  EXPECT_FALSE(tavrello::platform::openSecret(key, "enc1:AAAA"));
}

// An unfed hasher gives the digest of empty input, and updates of "a" then "bc" must equal hashing
// "abc" in one go.
TEST(Sha256, MatchesKnownDigestsWhenFedInPieces) {
  tavrello::platform::Sha256 empty;
  EXPECT_EQ(empty.hexDigest(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  tavrello::platform::Sha256 pieces;
  pieces.update("a");
  pieces.update("bc");
  EXPECT_EQ(pieces.hexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}
