#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running instance per user. The first start holds a lock on the file
// <dir>/<name> (flock, so the lock of a crashed process vanishes with it)
// and answers on the local socket <dir>/<name>.socket; a later start finds
// the lock taken and asks the first, over that socket, to bring back its
// window. <dir> is $XDG_RUNTIME_DIR when it is private, else
// $XDG_STATE_HOME/VelmoraStockAgent (by default
// ~/.local/state/VelmoraStockAgent), made 0700. Either must belong to the
// user and be closed to everyone else; otherwise no lock is taken, and the
// program does not start (DirectoryIsPrivate).
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // An empty dir picks the per-user default.
    explicit SingleInstance(const QString& name, const QString& dir = QString(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // False when another process holds the lock. When the lock cannot be
    // made at all this process carries on as the first (true).
    bool Acquire();
    // Releases the lock and stops answering.
    void Release();

    // First instance: from now on a request restores and raises the
    // top-level window titled exactly windowTitle, shown again if it was
    // hidden or minimised. A request while no such window exists does
    // nothing. Requests are served by the event loop.
    bool Listen(const QString& windowTitle);

    // Second instance: asks the running one to raise its window. True when
    // it answered that its window is in front; false when it has no such
    // window yet, or nobody answered within timeoutMs at each step.
    bool ActivateRunning(int timeoutMs = 1000) const;

    // Restores and raises the top-level window of this process titled
    // exactly title; false when there is none.
    static bool RaiseWindow(const QString& title);

    static QString DefaultDirectory();
    // Whether <dir> is a directory of this user that no one else may enter;
    // only then can the lock keep a second copy out.
    bool DirectoryIsPrivate() const;
    const QString& Directory() const { return m_dir; }
    QString LockPath() const;
    QString SocketPath() const;

private:
    void OnNewConnection();

    QString m_name;
    QString m_dir;
    QString m_windowTitle;
    int m_lockFd = -1;
    QLocalServer* m_server = nullptr;
};
