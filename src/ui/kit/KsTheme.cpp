/*
 * Keeps one dark flag and derives the rest of the look from it. The palette is picked by the flag
 * on each call, while the two brushes are built from it on first use and dropped by SetDark. Fonts
 * do not depend on the flag, so their cache survives a theme change. After SetDark, windows
 * already on screen need RedrawTree.
 */
#include "ui/kit/KsTheme.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <optional>
#include <unordered_map>

#include "ui/platform/CtlColorHandler.h"
#include "ui/platform/PlatformFont.h"

namespace {

bool g_dark = true;
std::optional<QBrush> g_pageBrush;
std::optional<QBrush> g_editBrush;

std::unordered_map<int, QFont>& FontCache()
{
    static std::unordered_map<int, QFont> cache;
    return cache;
}

int BlendChannel(int a, int b, int percent)
{
    // Channels 10 and 20 at 25 percent give (750 + 500) / 100 = 12.
    return (a * (100 - percent) + b * percent) / 100;
}

}  // namespace

bool KsTheme::IsDark()
{
    return g_dark;
}

void KsTheme::SetDark(bool dark)
{
    g_dark = dark;
    g_pageBrush.reset();
    g_editBrush.reset();
    ApplyHighlight();
}

void KsTheme::ApplyHighlight()
{
    if (!qApp)
        return;
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Highlight, Palette().Accent);
    palette.setColor(QPalette::HighlightedText, Palette().PrimaryText);
    // Setting an application palette makes Qt notify the widgets, so an equal one is not set
    // again.
    if (palette != QApplication::palette())
        QApplication::setPalette(palette);
}

const KsPalette& KsTheme::Palette()
{
    return g_dark ? KsPalette::Dark() : KsPalette::Light();
}

const QBrush& KsTheme::PageBrush()
{
    if (!g_pageBrush)
        g_pageBrush.emplace(Palette().Background);
    return *g_pageBrush;
}

const QBrush& KsTheme::EditBrush()
{
    if (!g_editBrush)
        g_editBrush.emplace(Palette().EditBackground);
    return *g_editBrush;
}

QColor KsTheme::Blend(const QColor& a, const QColor& b, int percent)
{
    const int p = qBound(0, percent, 100);
    return QColor(BlendChannel(a.red(), b.red(), p), BlendChannel(a.green(), b.green(), p),
                  BlendChannel(a.blue(), b.blue(), p));
}

const QFont& KsTheme::Font(int height, bool bold)
{
    // The last decimal digit holds the weight: height 14 gives 140 regular and 141 bold.
    const int key = height * 10 + (bold ? 1 : 0);
    auto& cache = FontCache();
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, MakeFont(height, bold)).first;
    // References into an unordered_map survive later insertions, so fonts handed out earlier stay
    // valid.
    return found->second;
}

QFont KsTheme::MakeFont(int height, bool bold)
{
    return PlatformFont::Make(QStringLiteral("Microsoft YaHei UI"), height, bold);
}

void KsTheme::RedrawTree(QWidget* window)
{
    if (!window)
        return;
    CtlColorHandler::Apply(window);
    const QList<QWidget*> descendants = window->findChildren<QWidget*>();
    // findChildren leaves out window itself, hence its own Apply above.
    for (QWidget* widget : descendants)
        CtlColorHandler::Apply(widget);
    for (QWidget* widget : descendants)
        widget->update();
    window->repaint();
}
