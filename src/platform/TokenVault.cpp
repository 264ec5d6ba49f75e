#include "platform/TokenVault.h"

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
    // The XDG rules call for absolute paths, so a relative or empty value falls through to HOME.
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.local/share";
    }
    return base + "/VelmoraStockAgent/" + kKeyFileName;
}

// The key file is opened without following a symbolic link and without
// blocking (a FIFO or a device at its path must not hang the start), and
// used only when it is a regular file of this user, closed to everyone
// else, of exactly the key's size.
TokenVault::KeyState ReadKey(const std::string& path, unsigned char (&key)[crypto_secretbox_KEYBYTES])
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? TokenVault::KeyState::Missing : TokenVault::KeyState::Invalid;
    struct stat st{};
    TokenVault::KeyState state = TokenVault::KeyState::Invalid;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
        if ((st.st_mode & 077) != 0)
            state = TokenVault::KeyState::TooOpen;
        else if (st.st_size == static_cast<off_t>(sizeof key)
                 && ::read(fd, key, sizeof key) == static_cast<ssize_t>(sizeof key))
            state = TokenVault::KeyState::Good;
    }
    ::close(fd);
    if (state != TokenVault::KeyState::Good)
        sodium_memzero(key, sizeof key);
    return state;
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

std::string TokenVault::KeyProblem() const
{
    switch (m_keyState) {
    case KeyState::TooOpen:
        return "密钥文件权限过宽";
    case KeyState::Invalid:
        return "密钥文件无效";
    case KeyState::Good:
    case KeyState::Missing:
        break;
    }
    return {};
}

bool TokenVault::Protect(const std::string& secret, std::string& sealed)
{
    sealed.clear();
    if (secret.empty())
        return true;
    if (sodium_init() < 0)
        return false;
    unsigned char key[crypto_secretbox_KEYBYTES];
    // A fresh key only where there is none: one that is there but refused
    // stays as it is, for its owner to look at.
    m_keyState = ReadKey(m_keyPath, key);
    if (m_keyState == KeyState::Missing && CreateKey(m_keyPath))
        m_keyState = ReadKey(m_keyPath, key);
    if (m_keyState != KeyState::Good)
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
    m_keyState = ReadKey(m_keyPath, key);
    if (m_keyState != KeyState::Good)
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
