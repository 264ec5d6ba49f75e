// velmora-gallery: every kit control in every state, for looking at the
// kit by eye. With --screenshots DIR it writes DIR/dark.png and
// DIR/light.png and exits; it then draws on the offscreen platform unless
// QT_QPA_PLATFORM names another, so it needs no display and shows nothing.
#include "GalleryWindow.h"

#include "ui/kit/KsControlStyle.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshots") == 0 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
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
