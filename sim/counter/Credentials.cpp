/*
 * Wraps libsodium for password hashes, random tokens and token digests. A password is checked
 * against its stored hash, a token by digesting it again and comparing the digests.
 */
#include "Credentials.h"

#include <sodium.h>

namespace {

// The static runs sodium_init once, even with several threads; it returns 1 when the library is
// already set up, which counts as ready.
bool Ready()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// sodium_bin2hex also writes a closing zero byte: 32 bytes need 65 characters, and the last is
// dropped.
std::string Hex(const unsigned char* bytes, size_t size)
{
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

} // namespace

std::string Credentials::HashPassword(const std::string& password)
{
    if (!Ready())
        return {};
    char hash[crypto_pwhash_STRBYTES];
    // The result carries its own salt and limits, so verifying needs nothing else.
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return hash;
}

bool Credentials::VerifyPassword(const std::string& hash, const std::string& password)
{
    return Ready() && !hash.empty() && crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string Credentials::NewToken()
{
    if (!Ready())
        return {};
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string Credentials::NewPassword()
{
    if (!Ready())
        return {};
    unsigned char bytes[9];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string Credentials::TokenDigest(const std::string& token)
{
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return Hex(digest, sizeof digest);
}

// sodium_memcmp needs equal lengths; refusing empty digests keeps two absent ones from matching.
bool Credentials::DigestsEqual(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && !a.empty() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}
