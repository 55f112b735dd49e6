/*
 * Hashes and checks secrets in libsodium's argon2id string format, passing each hash or check
 * through a process-wide semaphore with two slots. HashingSlot takes a slot when constructed and
 * gives it back when destroyed, so the slot is freed even when an exception is thrown.
 */
#include "platform/password_hash.hpp"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>

namespace tavrello::platform {
namespace {

constexpr std::ptrdiff_t kConcurrentHashes = 2;

std::counting_semaphore<kConcurrentHashes>& hashingSlots() {
  static std::counting_semaphore<kConcurrentHashes> slots(kConcurrentHashes);
  return slots;
}

class HashingSlot {
 public:
  HashingSlot() { hashingSlots().acquire(); }
  ~HashingSlot() { hashingSlots().release(); }
  HashingSlot(const HashingSlot&) = delete;
  HashingSlot& operator=(const HashingSlot&) = delete;
};

}  // namespace

std::string hashSecret(std::string_view secret) {
  char encoded[crypto_pwhash_STRBYTES];
  HashingSlot slot;
  if (crypto_pwhash_str(encoded, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return encoded;
}

bool verifySecret(std::string_view encoded_hash, std::string_view secret) {
  // crypto_pwhash_str_verify wants a terminated string of bounded length.
  if (encoded_hash.empty() || encoded_hash.size() >= crypto_pwhash_STRBYTES) return false;
  // The length is checked before a slot is taken, so a malformed hash never waits in the queue.
  const std::string terminated(encoded_hash);
  HashingSlot slot;
  return crypto_pwhash_str_verify(terminated.c_str(), secret.data(), secret.size()) == 0;
}

std::string randomDigits(int count) {
  std::string digits;
  // randombytes_uniform(10) picks each digit with no modulo bias; a count of zero or less gives an
  // empty text.
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + randombytes_uniform(10));
  return digits;
}

}  // namespace tavrello::platform
