#pragma once

#include <string>

// A fresh self-signed certificate for 127.0.0.1 and its key, written as
// PEM files into `directory` with the openssl tool. No trust store knows
// it, so a client that checks certificates must refuse it.
class SelfSignedCert {
public:
    explicit SelfSignedCert(const std::string& directory);

    const std::string& CertPath() const { return m_cert; }
    const std::string& KeyPath() const { return m_key; }

private:
    std::string m_cert;
    std::string m_key;
};
