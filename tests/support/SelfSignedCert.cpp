#include "support/SelfSignedCert.h"

#include "support/OpensslTool.h"

SelfSignedCert::SelfSignedCert(const std::string& directory)
    : m_cert(directory + "/cert.pem"), m_key(directory + "/key.pem")
{
    RunOpenssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                "subjectAltName=IP:127.0.0.1", "-keyout", m_key, "-out", m_cert});
}
