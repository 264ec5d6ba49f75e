// The peer of the start-up benchmark: a Qt Widgets program that shows one
// window of the terminal's size and draws in it the terminal's first frame
// as StartupFrameRecorder recorded it (the file named by its argument):
// the same texts in the same fonts, the same boxes and lines, drawn plainly.
// Like the terminal under VELMORA_QUIT_AFTER_FIRST_WINDOW=1 it quits once
// that window has been painted. Without an argument it draws nothing.
#include "PaintRecording.h"

#include "ui/windows/QuitAfterFirstWindow.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class FrameWindow : public QWidget {
public:
    explicit FrameWindow(const PaintRecording& frame) : m_frame(frame) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_frame.Replay(painter);
    }

private:
    const PaintRecording& m_frame;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.installEventFilter(new QuitAfterFirstWindow(&app));
    PaintRecording frame;
    if (argc > 1 && !frame.Load(QString::fromLocal8Bit(argv[1])))
        return 1;
    FrameWindow window(frame);
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(frame.Size().isEmpty() ? QSize(1280, 800) : frame.Size());
    window.show();
    return app.exec();
}
