/*
 * Builds a server TLS context step by step, returning null with a message at the first step that
 * fails, so a caller gets a context only after the version limits, the certificate and the key
 * have been accepted.
 */
#include "TlsConfig.h"

#include <openssl/ssl.h>

namespace ssl = boost::asio::ssl;

std::unique_ptr<ssl::context> TlsConfig::Load(const std::string& certFile, const std::string& keyFile,
                                              std::string& error)
{
    auto context = std::make_unique<ssl::context>(ssl::context::tls_server);
    boost::system::error_code ec;
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                             ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use,
                         ec);
    if (ec || SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION) != 1) {
        error = "cannot limit TLS to versions 1.2 and 1.3";
        return nullptr;
    }
    context->use_certificate_chain_file(certFile, ec);
    if (ec) {
        error = "cannot read the certificate " + certFile + " (" + ec.message() + ")";
        return nullptr;
    }
    // The key must come after the certificate: OpenSSL compares it with the one already loaded,
    // which is how a wrong pair fails here.
    context->use_private_key_file(keyFile, ssl::context::pem, ec);
    if (ec) {
        // Also where a key that belongs to another certificate is found out.
        error = "cannot use the private key " + keyFile + " (" + ec.message() + ")";
        return nullptr;
    }
    return context;
}
