#pragma once

#include <string>

// A private certificate authority made afresh in `directory` with the
// openssl tool, as a company's would be: no system trust store knows it.
// It issues server certificates for the names it is given.
class CertAuthority {
public:
    explicit CertAuthority(const std::string& directory);

    // The authority's own certificate, the file a client is told to trust.
    const std::string& CertPath() const { return m_cert; }

    struct Issued {
        std::string cert;
        std::string key;
    };
    // A certificate and key for the subjectAltName given ("IP:127.0.0.1",
    // "DNS:other.invalid"), valid from now for a day, written beside the
    // authority's files under names taken from `name`.
    Issued Issue(const std::string& name, const std::string& subjectAltName) const;

private:
    std::string m_directory;
    std::string m_cert;
    std::string m_key;
};
