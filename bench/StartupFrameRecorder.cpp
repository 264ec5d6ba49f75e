// Records the terminal's first frame for the start-up benchmark's peer: the
// terminal's own start (CVelApp, as `velmora` runs it), and when its main
// window is first painted, that frame painted again into a PaintRecorder:
// every text, font, box and line of it. The recording goes to the file
// VELMORA_BENCH_RECORDING names. It is drawn again into an image and
// compared with the window's own picture; a recording that does not give
// the same frame is no peer, and the program says so and exits with 1.
//
// Run it as `velmora --auto` would be run (with
// VELMORA_QUIT_AFTER_FIRST_WINDOW=1), from beside the INI it should read.
#include "PaintRecorder.h"

#include "app/VelApp.h"
#include "ui/windows/VelDlg.h"

#include <QEvent>
#include <QImage>
#include <QTimer>

#include <cstdio>

namespace {

class FirstFrameRecorder : public QObject {
public:
    explicit FirstFrameRecorder(QString path) : m_path(std::move(path)) {}
    bool Recorded() const { return m_recorded; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = event->type() == QEvent::Paint ? qobject_cast<CVelDlg*>(watched) : nullptr;
        if (!window || m_tried)
            return false;
        m_tried = true;
        // Once this paint is over (a paint cannot hold another), before the
        // quit the same paint asked for has ended the run.
        QTimer::singleShot(0, window, [this, window] { Record(window); });
        return false;
    }

private:
    void Record(CVelDlg* window)
    {
        PaintRecorder recorder(window->size());
        window->render(&recorder);
        QImage replayed(window->size(), QImage::Format_RGB32);
        {
            QPainter painter(&replayed);
            recorder.Recording().Replay(painter);
        }
        const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        qint64 differing = 0;
        for (int y = 0; y < shown.height() && y < replayed.height(); ++y)
            for (int x = 0; x < shown.width() && x < replayed.width(); ++x)
                differing += shown.pixel(x, y) != replayed.pixel(x, y);
        // Text drawn again may differ in a few edge pixels, no more.
        if (shown.size() != replayed.size() || differing > shown.width() * shown.height() / 100) {
            std::fprintf(stderr, "StartupFrameRecorder: the recording differs from the frame in %lld pixels\n",
                         static_cast<long long>(differing));
            return;
        }
        std::fprintf(stderr, "StartupFrameRecorder: %lld texts, %lld pixels differ\n",
                     static_cast<long long>(recorder.Recording().Texts().size()), static_cast<long long>(differing));
        m_recorded = recorder.Recording().Save(m_path);
    }

    QString m_path;
    bool m_tried = false;
    bool m_recorded = false;
};

} // namespace

int main(int argc, char** argv)
{
    CVelApp app(argc, argv);
    FirstFrameRecorder recorder(qEnvironmentVariable("VELMORA_BENCH_RECORDING"));
    app.installEventFilter(&recorder);
    app.InitInstance();
    return recorder.Recorded() ? 0 : 1;
}
