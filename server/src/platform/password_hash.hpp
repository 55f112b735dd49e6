#pragma once

#include <string>
#include <string_view>

namespace tavrello::platform {

// Passwords and recovery PINs are stored only as argon2id hashes
// (libsodium's crypto_pwhash_str, INTERACTIVE cost: about 180 ms and 64 MiB
// each). At most two hashes or checks run at once in the whole process, so
// a burst of logins queues instead of taking gigabytes of memory.

// The encoded hash ("$argon2id$v=19$..."), salt included. Throws
// std::runtime_error when memory runs out.
std::string hashSecret(std::string_view secret);

// Whether `secret` matches `encoded_hash`; false for a malformed hash.
bool verifySecret(std::string_view encoded_hash, std::string_view secret);

// A random text of `count` decimal digits (uniform, leading zeros allowed).
std::string randomDigits(int count);

}  // namespace tavrello::platform
