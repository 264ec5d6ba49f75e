/*
 * Makes a throwaway certificate authority and the server certificates it signs by running the
 * openssl tool, with every file kept in one directory. The constructor writes the authority's
 * certificate and key, and Issue() hands those same paths back to openssl to sign with, so both
 * files must stay in place while certificates are still being issued.
 */
#include "support/CertAuthority.h"

#include "support/OpensslTool.h"

namespace {

// P-256 keys: made in a moment, unlike RSA ones.
const std::vector<std::string> kNewKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"};

std::vector<std::string> Joined(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace

CertAuthority::CertAuthority(const std::string& directory)
    : m_directory(directory), m_cert(directory + "/ca-cert.pem"), m_key(directory + "/ca-key.pem")
{
    RunOpenssl(Joined({"req", "-x509", "-days", "1", "-subj", "/CN=Velmora Test CA", "-addext",
                       "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign",
                       "-keyout", m_key, "-out", m_cert},
                      kNewKey));
}

CertAuthority::Issued CertAuthority::Issue(const std::string& name, const std::string& subjectAltName) const
{
    // The name "ca" would give the authority's own two paths, so callers need another.
    Issued issued{m_directory + "/" + name + "-cert.pem", m_directory + "/" + name + "-key.pem"};
    // -CA and -CAkey have the authority sign, where -x509 alone would make a self-signed
    // certificate.
    RunOpenssl(Joined({"req", "-x509", "-days", "1", "-subj", "/CN=" + name, "-addext",
                       "subjectAltName=" + subjectAltName, "-addext", "basicConstraints=critical,CA:FALSE", "-CA",
                       m_cert, "-CAkey", m_key, "-keyout", issued.key, "-out", issued.cert},
                      kNewKey));
    return issued;
}
