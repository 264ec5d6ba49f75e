#pragma once

#include <boost/asio/ssl/context.hpp>

#include <memory>
#include <string>

// The server side of TLS for both listeners: TLS 1.2 and 1.3 only, with a
// certificate chain and its private key read from PEM files.
class TlsConfig {
public:
    // Null, with the reason in `error`, when a file cannot be read or the
    // key does not belong to the certificate.
    static std::unique_ptr<boost::asio::ssl::context> Load(const std::string& certFile, const std::string& keyFile,
                                                           std::string& error);
};
