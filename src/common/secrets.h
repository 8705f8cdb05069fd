// Unguessable numbers and tokens, and the safe ways to compare and to store a secret.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace craterwind::common {

// From `min` to `max`, both included, from the system's random source.
int SecureRandomInt(int min, int max);
std::uint64_t SecureRandomBits();
// That many random bytes, as twice as many hexadecimal digits.
std::string SecureToken(int bytes = 16);

// Takes the same time wherever the two differ.
bool SecretsEqual(std::string_view a, std::string_view b);
// A printable one-way digest, to keep in place of a secret that is already unguessable, such as a
// token, or of a long text that is only ever compared: unlike a password it needs no slow hash.
std::string TokenDigest(std::string_view token);
// A printable digest that only the holder of `key` (16 to 64 bytes) can work out: for a secret that
// is short enough to be found by trying them all, as a mailed code, and is kept where others may
// read it.
std::string KeyedDigest(std::string_view text, std::string_view key);

// Cheap is for tests only: it takes microseconds, and so does a guess.
enum class HashCost { Normal, Cheap };

// A printable Argon2id hash that carries its own salt and cost.
std::string HashPassword(std::string_view password, HashCost cost = HashCost::Normal);
bool VerifyPassword(const std::string& hash, std::string_view password);

}  // namespace craterwind::common
