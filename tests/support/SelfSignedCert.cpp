/*
 * Runs the openssl tool in a forked child to write the certificate and key, and throws unless that
 * child exits with status 0.
 */
#include "support/SelfSignedCert.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

SelfSignedCert::SelfSignedCert(const std::string& directory)
    : m_cert(directory + "/cert.pem"), m_key(directory + "/key.pem")
{
    pid_t pid = fork();
    if (pid == 0) {
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        execlp("openssl", "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
               "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
               "-keyout", m_key.c_str(), "-out", m_cert.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers inherited from the test
        // program, and the nonzero status makes the parent throw.
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("SelfSignedCert: openssl req failed");
}
