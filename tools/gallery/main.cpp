// velmora-gallery: every kit control in every state, for looking at the
// kit by eye. With --screenshots DIR it writes DIR/dark.png and
// DIR/light.png and exits (run it with QT_QPA_PLATFORM=offscreen on a
// machine without a display).
#include "GalleryWindow.h"

#include "ui/kit/KsControlStyle.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    KsControlStyle::ApplyToApplication();

    const QStringList args = QCoreApplication::arguments();
    const qsizetype option = args.indexOf(QStringLiteral("--screenshots"));
    if (option >= 0 && option + 1 >= args.size()) {
        std::fprintf(stderr, "usage: velmora-gallery [--screenshots DIR]\n");
        return 2;
    }

    GalleryWindow window;
    window.show();
    if (option < 0)
        return app.exec();

    const QDir dir(args.at(option + 1));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "velmora-gallery: cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }
    // Polish and lay out everything before the first picture.
    QCoreApplication::processEvents();
    for (const bool dark : {true, false}) {
        const QString path = dir.filePath(dark ? QStringLiteral("dark.png") : QStringLiteral("light.png"));
        if (!window.SaveScreenshot(dark, path)) {
            std::fprintf(stderr, "velmora-gallery: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
