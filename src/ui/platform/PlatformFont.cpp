/*
 * Builds a font from a face name, a pixel height and a weight, with fallback families tried in
 * list order.
 */
#include "ui/platform/PlatformFont.h"

#include <QStringList>

QFont PlatformFont::Make(const QString& face, int pixelHeight, bool bold)
{
    QFont font;
    font.setFamilies({face, QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Source Han Sans SC"), QStringLiteral("sans-serif")});
    // A pixel size does not vary with the screen's DPI.
    font.setPixelSize(pixelHeight);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}
