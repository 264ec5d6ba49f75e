/*
 * Filters events until a top-level widget is first painted, then queues one callback that writes
 * the clock reading, if asked, and exits with code 0.
 */
#include "ui/windows/QuitAfterFirstWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace {

void NoteFirstFrame()
{
    const QString path = qEnvironmentVariable("VELMORA_FIRST_FRAME_CLOCK");
    if (path.isEmpty())
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    QFile file(path);
    // A file that cannot be opened is skipped, and the exit still follows.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::number(qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count())) + '\n');
}

} // namespace

bool QuitAfterFirstWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow()) {
        m_done = true;
        // The filter runs before the widget handles its paint; the zero timer defers reading and
        // exit until afterwards.
        QTimer::singleShot(0, [] {
            NoteFirstFrame();
            QCoreApplication::exit(0);
        });
    }
    return false;
}
