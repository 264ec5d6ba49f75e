#pragma once

// Helpers of the kit's pixel tests: render a widget the way the screen
// would get it and compare colours by name in failure messages.

#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "ui/kit/KsTheme.h"

inline void PrintTo(const QColor& colour, std::ostream* os)
{
    *os << colour.name().toStdString();
}

// The widget and its children painted into an image of the widget's size,
// on magenta so that anything left unpainted shows.
inline QImage RenderWidget(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

inline QColor PixelAt(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// Within tolerance on every channel: for edges that antialiasing softens.
inline bool IsNear(const QColor& a, const QColor& b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Suites parameterised by the theme flag: true = dark.
class KitThemeTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { KsTheme::SetDark(GetParam()); }
    void TearDown() override { KsTheme::SetDark(true); }
};

inline std::string ThemeName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Dark" : "Light";
}

// WCAG 2 contrast ratio of two opaque colours, 1 to 21.
inline double ContrastRatio(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](int value) {
            const double s = value / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
