#pragma once

#include <QFont>
#include <QString>

// Fonts by face and pixel height. The faces the templates and the kit name
// are Windows faces; the CJK faces of Linux desktops follow them as
// fallbacks, so Chinese text always finds glyphs of a similar design.
class PlatformFont {
public:
    PlatformFont() = delete;

    // pixelHeight is the character height without internal leading.
    static QFont Make(const QString& face, int pixelHeight, bool bold);
};
