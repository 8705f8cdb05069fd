/*
 * Draws random values, makes digests and hashes passwords with libsodium. Each function that the
 * header declares calls RequireSodium before it uses the library, and failures there end in Fail.
 * Digests are computed by Digest and turned into hexadecimal text by Printable, except in
 * SecretsEqual, which compares the raw bytes.
 */
#include "common/secrets.h"

#include <array>
#include <vector>

#include <sodium.h>

#include "engine/core/error.h"

namespace craterwind::common {
namespace {

void RequireSodium() {
  // Calling it again is harmless: sodium_init returns 1 once the library is set up, and only a
  // negative result is a failure.
  if (sodium_init() < 0) Fail("the system's random source is not available");
}

const unsigned char* BytesOf(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

std::array<unsigned char, crypto_generichash_BYTES> Digest(std::string_view text,
                                                           std::string_view key = {}) {
  std::array<unsigned char, crypto_generichash_BYTES> digest{};
  crypto_generichash(digest.data(), digest.size(), BytesOf(text), text.size(),
                     key.empty() ? nullptr : BytesOf(key), key.size());
  return digest;
}

std::string Printable(const std::array<unsigned char, crypto_generichash_BYTES>& digest) {
  std::string printable;
  for (const unsigned char byte : digest) printable += fmt::format("{:02x}", byte);
  return printable;
}

}  // namespace

int SecureRandomInt(int min, int max) {
  // Counted in 64 bits, as the whole range of int has 4294967296 values, one more than UINT32_MAX,
  // and is refused below. From 1 to 6 the count is 6, the draw is 0 to 5, and adding `min` gives 1
  // to 6.
  const std::int64_t count = std::int64_t{max} - min + 1;
  if (count < 1 || count > UINT32_MAX) Fail("no random number from {} to {}", min, max);
  RequireSodium();
  return static_cast<int>(std::int64_t{min} +
                          randombytes_uniform(static_cast<std::uint32_t>(count)));
}

std::uint64_t SecureRandomBits() {
  RequireSodium();
  std::uint64_t bits = 0;
  randombytes_buf(&bits, sizeof bits);
  return bits;
}

std::string SecureToken(int bytes) {
  RequireSodium();
  std::vector<unsigned char> random(static_cast<std::size_t>(bytes));
  randombytes_buf(random.data(), random.size());
  std::string token;
  // A byte below 16 keeps its leading zero, so the token's length depends only on `bytes`.
  for (const unsigned char byte : random) token += fmt::format("{:02x}", byte);
  return token;
}

// Digests are compared, so that not even the secret's length shows.
bool SecretsEqual(std::string_view a, std::string_view b) {
  RequireSodium();
  // Both digests have the same size whatever the lengths of `a` and `b`, as sodium_memcmp needs.
  return sodium_memcmp(Digest(a).data(), Digest(b).data(), crypto_generichash_BYTES) == 0;
}

std::string TokenDigest(std::string_view token) {
  RequireSodium();
  return Printable(Digest(token));
}

std::string KeyedDigest(std::string_view text, std::string_view key) {
  RequireSodium();
  // Digest ignores the result of crypto_generichash and takes an empty key as no key at all, so a
  // wrong length has to be stopped here.
  if (key.size() < crypto_generichash_KEYBYTES_MIN ||
      key.size() > crypto_generichash_KEYBYTES_MAX) {
    Fail("a digest's key of {} bytes", key.size());
  }
  return Printable(Digest(text, key));
}

std::string HashPassword(std::string_view password, HashCost cost) {
  RequireSodium();
  const bool cheap = cost == HashCost::Cheap;
  const auto passes = cheap ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const auto memory = cheap ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  const std::string text(password);
  std::array<char, crypto_pwhash_STRBYTES> hash{};
  if (crypto_pwhash_str(hash.data(), text.c_str(), text.size(), passes, memory) != 0) {
    Fail("not enough memory to hash a password");
  }
  // The hash ends at its first zero byte, so the returned string leaves out the array's padding.
  return hash.data();
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
  RequireSodium();
  const std::string text(password);
  // The salt and cost are read from `hash`, so Normal and Cheap hashes both verify here.
  return crypto_pwhash_str_verify(hash.c_str(), text.c_str(), text.size()) == 0;
}

}  // namespace craterwind::common
