#include "platform/TokenVault.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kPrefix = "vsa-sb1:";
constexpr const char* kKeyFileName = "token.key";
constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;

std::string DefaultKeyPath()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.local/share";
    }
    return base + "/VelmoraStockAgent/" + kKeyFileName;
}

bool ReadKey(const std::string& path, unsigned char (&key)[crypto_secretbox_KEYBYTES])
{
    std::string bytes;
    bool missing = false;
    if (!AtomicFile::Read(path, bytes, missing) || bytes.size() != sizeof key)
        return false;
    std::copy(bytes.begin(), bytes.end(), key);
    sodium_memzero(bytes.data(), bytes.size());
    return true;
}

// Creates the key file whole or not at all: a new key goes to a private
// temporary file that is then linked to the final name, which fails when
// another process got there first; its key is then used.
bool CreateKey(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (!dir.empty() && !std::filesystem::exists(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        ::chmod(dir.c_str(), 0700);
    }
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    std::string temp = path + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0
              && ::write(fd, key, sizeof key) == static_cast<ssize_t>(sizeof key)
              && ::fsync(fd) == 0;
    sodium_memzero(key, sizeof key);
    ok = ::close(fd) == 0 && ok;
    // A key another process linked first wins (EEXIST): the caller reads
    // that one.
    if (ok && ::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST)
        ok = false;
    ::unlink(temp.c_str());
    return ok;
}

} // namespace

TokenVault& TokenVault::Instance()
{
    static TokenVault vault;
    return vault;
}

TokenVault::TokenVault()
    : m_keyPath(DefaultKeyPath())
{
}

void TokenVault::SetKeyPath(const std::string& path)
{
    m_keyPath = path;
}

const std::string& TokenVault::KeyPath() const
{
    return m_keyPath;
}

bool TokenVault::Protect(const std::string& secret, std::string& sealed)
{
    sealed.clear();
    if (secret.empty())
        return true;
    if (sodium_init() < 0)
        return false;
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!ReadKey(m_keyPath, key) && !(CreateKey(m_keyPath) && ReadKey(m_keyPath, key)))
        return false;

    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES
                                   + secret.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                          nonce, key);
    sodium_memzero(key, sizeof key);

    std::string text(sodium_base64_encoded_len(box.size(), kBase64Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), kBase64Variant);
    text.resize(text.size() - 1); // the terminating NUL
    sealed = kPrefix + text;
    return true;
}

std::string TokenVault::Unprotect(const std::string& stored) const
{
    if (!stored.starts_with(kPrefix))
        return stored;
    if (sodium_init() < 0)
        return {};
    const std::string text = stored.substr(std::char_traits<char>::length(kPrefix));
    std::vector<unsigned char> box(text.size());
    size_t boxLen = 0;
    if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &boxLen,
                          nullptr, kBase64Variant) != 0
        || boxLen < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return {};

    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!ReadKey(m_keyPath, key))
        return {};
    const unsigned char* nonce = box.data();
    const unsigned char* cipher = box.data() + crypto_secretbox_NONCEBYTES;
    size_t cipherLen = boxLen - crypto_secretbox_NONCEBYTES;
    std::string secret(cipherLen - crypto_secretbox_MACBYTES, '\0');
    bool opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()),
                                             cipher, cipherLen, nonce, key)
                  == 0;
    sodium_memzero(key, sizeof key);
    return opened ? secret : std::string();
}
