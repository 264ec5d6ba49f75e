#include "ui/platform/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kRaiseRequest = "raise\n";
// The first instance's answer once its window is in front; a first
// instance without its main window (still at the login) answers nothing
// but closes the connection.
const QByteArray kRaisedAnswer = "raised\n";

// A directory only this user can enter, so no other user can take the
// lock or answer on the socket in its place.
bool IsPrivateDirectory(const QString& dir)
{
    struct stat st{};
    const QByteArray path = QFile::encodeName(dir);
    // lstat() does not follow a symbolic link, so a link at the path fails the S_ISDIR test even
    // when it points to a private directory.
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & 077) == 0;
}

} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& dir, QObject* parent)
    : QObject(parent)
    , m_name(name)
    , m_dir(dir.isEmpty() ? DefaultDirectory() : dir)
{
}

SingleInstance::~SingleInstance()
{
    Release();
}

// Without a runtime directory the lock lives under the user's own state
// directory: a name in the shared temporary directory could be made first
// by another user, and the terminal could then take no lock at all.
QString SingleInstance::DefaultDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && IsPrivateDirectory(runtime))
        return runtime;
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    QDir().mkpath(state);
    const QString dir = state + QStringLiteral("/VelmoraStockAgent");
    ::mkdir(QFile::encodeName(dir).constData(), 0700);
    return dir;
}

bool SingleInstance::DirectoryIsPrivate() const
{
    return IsPrivateDirectory(m_dir);
}

QString SingleInstance::LockPath() const
{
    return m_dir + QLatin1Char('/') + m_name;
}

QString SingleInstance::SocketPath() const
{
    return LockPath() + QStringLiteral(".socket");
}

bool SingleInstance::Acquire()
{
    if (m_lockFd >= 0)
        return true;
    // From here on true does not prove that the lock is held: m_lockFd stays -1 when the directory
    // or the open fails, and Listen() then returns false.
    if (!IsPrivateDirectory(m_dir))
        return true;
    const QByteArray path = QFile::encodeName(LockPath());
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close(), which may change errno.
        bool heldByOther = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldByOther;
    }
    m_lockFd = fd;
    return true;
}

void SingleInstance::Release()
{
    // The server goes while the lock is still held: closing it removes the socket file, which
    // after the unlock could be a new holder's.
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

bool SingleInstance::Listen(const QString& windowTitle)
{
    // Only the holder of the lock may answer; without it a stale socket
    // could belong to a live instance.
    if (m_lockFd < 0)
        return false;
    m_windowTitle = windowTitle;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    }
    if (m_server->isListening())
        return true;
    // A socket file left by a crashed instance; the lock says it is ours.
    QLocalServer::removeServer(SocketPath());
    return m_server->listen(SocketPath());
}

void SingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains(kRaiseRequest) && RaiseWindow(m_windowTitle))
                socket->write(kRaisedAnswer);
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::ActivateRunning(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRaiseRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    answer += socket.readAll();
    socket.disconnectFromServer();
    return answer == kRaisedAnswer;
}

bool SingleInstance::RaiseWindow(const QString& title)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowTitle() != title)
            continue;
        // Only the minimised bit is cleared, so a maximised window comes back maximised.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
        return true;
    }
    return false;
}
