#pragma once

#include <QObject>

// Where a counter reply of HTTP 401 is told: the counter no longer takes the
// session's token. The request layer reports each such reply once its
// handler has run; the main window listens and asks for a new login.
class VelSessionEnd : public QObject {
    Q_OBJECT
public:
    // The program's one, made on first use as a child of the application
    // object.
    static VelSessionEnd& Shared();

    void Report() { emit Ended(); }

signals:
    void Ended();

private:
    using QObject::QObject;
};
