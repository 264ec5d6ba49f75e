// The yardstick of the start-up benchmark: a Qt Widgets program that does
// nothing but show one window, and quits, like the terminal under
// VELMORA_QUIT_AFTER_FIRST_WINDOW=1, once that window has been painted.
#include "ui/windows/QuitAfterFirstWindow.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.installEventFilter(new QuitAfterFirstWindow(&app));
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
