#pragma once

#include <string>

// Stands in for the Windows per-user data-protection service: a secret is
// sealed under a 32-byte key that only this user can read, kept in a key
// file created (mode 0600) on first use in
// $XDG_DATA_HOME/VelmoraStockAgent, else ~/.local/share/VelmoraStockAgent.
// The key file is used only when it is a regular file (not followed if it
// is a symbolic link) of exactly 32 bytes, owned by the user, with no
// permission for the group or others; a fresh key is made only when there
// is no file at all.
//
// A sealed secret is one line: a version prefix, then base64 of a random
// nonce and the secret box. It never contains the secret itself.
class TokenVault {
public:
    static TokenVault& Instance();

    // Where the key file is; tests point it at a temporary directory.
    void SetKeyPath(const std::string& path);
    const std::string& KeyPath() const;

    // The sealed line, or false when no key could be read or created.
    // An empty secret seals to an empty line.
    bool Protect(const std::string& secret, std::string& sealed);

    // A line without the version prefix is a plain secret from an older
    // file and comes back unchanged. A prefixed line that does not open
    // (another user's key, altered text, no key file) gives empty.
    std::string Unprotect(const std::string& stored) const;

    // What the last Protect or Unprotect found at the key path.
    enum class KeyState { Good, Missing, TooOpen, Invalid };
    KeyState LastKeyState() const { return m_keyState; }
    // "密钥文件权限过宽" when the key file was refused for being open to
    // others, "密钥文件无效" for any other refusal (a link, a device, another
    // owner, a wrong size); empty otherwise.
    std::string KeyProblem() const;

private:
    TokenVault();

    std::string m_keyPath;
    mutable KeyState m_keyState = KeyState::Missing;
};
