/*
 * Builds a self-signed P-256 certificate in memory, dates it into the past, signs it and writes
 * key and certificate as PEM files. Each OpenSSL step goes through Require, so a failure throws
 * and the owning pointers free what was made so far.
 */
#include "support/ExpiredCert.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

constexpr long kDay = 24 * 60 * 60;

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

void Require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("ExpiredCert: ") + what);
}

// The certificate is passed as both issuer and subject, since it signs itself. X509_add_ext stores
// a copy, so the local extension is still freed here.
void AddExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    ExtPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    Require(extension && X509_add_ext(cert, extension.get(), -1) == 1, "extension");
}

template <typename Write>
void WritePem(const std::string& path, Write write)
{
    FILE* file = std::fopen(path.c_str(), "w");
    Require(file != nullptr, "cannot create PEM file");
    bool ok = write(file) == 1;
    // fclose comes first in the expression so that the file is closed even after a failed write;
    // it also reports errors in flushing buffered data.
    ok = std::fclose(file) == 0 && ok;
    Require(ok, "cannot write PEM file");
}

} // namespace

ExpiredCert::ExpiredCert(const std::string& directory)
    : m_cert(directory + "/expired-cert.pem"), m_key(directory + "/expired-key.pem")
{
    KeyPtr key(EVP_EC_gen("P-256"));
    Require(key != nullptr, "key generation");
    CertPtr cert(X509_new());
    Require(cert != nullptr, "X509_new");
    Require(X509_set_version(cert.get(), X509_VERSION_3) == 1, "version");
    Require(ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1) == 1, "serial");
    // Both offsets count from now: valid from 30 days ago until 1 day ago.
    Require(X509_gmtime_adj(X509_getm_notBefore(cert.get()), -30 * kDay) != nullptr, "notBefore");
    Require(X509_gmtime_adj(X509_getm_notAfter(cert.get()), -kDay) != nullptr, "notAfter");
    X509_NAME* name = X509_get_subject_name(cert.get());
    Require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0) == 1,
            "subject");
    Require(X509_set_issuer_name(cert.get(), name) == 1, "issuer");
    Require(X509_set_pubkey(cert.get(), key.get()) == 1, "public key");
    // Clients match an IP address against this extension, so the common name alone would not be
    // enough.
    AddExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1");
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    // The signature covers all fields above, so it comes last. X509_sign returns the signature's
    // length, hence the test for more than 0.
    Require(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    // No cipher is given, so the key is written unencrypted and needs no passphrase.
    WritePem(m_key, [&](FILE* f) {
        return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    WritePem(m_cert, [&](FILE* f) { return PEM_write_X509(f, cert.get()); });
}
