#pragma once

#include <string>

// Password hashes and session tokens. Passwords are kept only as Argon2id
// hashes (libsodium's crypto_pwhash_str with its INTERACTIVE limits); a token
// is 32 random bytes in hex, and the database holds only its BLAKE2b digest,
// so a copy of the database opens no session.
class Credentials {
public:
    // Empty when libsodium cannot be initialised or the hash fails.
    static std::string HashPassword(const std::string& password);
    static bool VerifyPassword(const std::string& hash, const std::string& password);

    static std::string NewToken();
    // 18 hexadecimal digits from 9 random bytes: short enough to type at a
    // login, too many to guess. Empty when libsodium cannot be initialised.
    static std::string NewPassword();
    static std::string TokenDigest(const std::string& token);
    // Constant-time comparison of two digests.
    static bool DigestsEqual(const std::string& a, const std::string& b);
};
