#pragma once

#include <string>

// A certificate for 127.0.0.1 whose validity ended yesterday (it began a
// month ago), and its key, written as PEM files into `directory` with
// OpenSSL's library. It signs itself, so its dates are its only other fault
// for a client that trusts it on purpose.
class ExpiredCert {
public:
    explicit ExpiredCert(const std::string& directory);

    const std::string& CertPath() const { return m_cert; }
    const std::string& KeyPath() const { return m_key; }

private:
    std::string m_cert;
    std::string m_key;
};
