#pragma once

#include <QObject>

// Installed on the application, it ends every modal run and the event loop
// once the first window has been painted. Start-up measurements use it, so
// the terminal and the bare window they are compared with stop alike.
//
// When VELMORA_FIRST_FRAME_CLOCK names a file, the steady clock's reading
// (nanoseconds) once that paint is over is written there, so that a
// measurement can tell the first frame from the tear-down after it.
class QuitAfterFirstWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_done = false;
};
