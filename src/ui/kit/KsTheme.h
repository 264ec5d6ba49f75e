#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>

#include "ui/kit/KsPalette.h"

class QWidget;

// The one source of the terminal's look: the process-wide dark flag, the two
// palettes, the shared page and edit brushes and the shared font cache. All
// members are static; everything runs on the user-interface thread.
class KsTheme {
public:
    KsTheme() = delete;

    // True = dark. Starts dark until the start-up sets it from UiTheme.
    static bool IsDark();
    // Stores the flag, drops both shared brushes and applies the theme's
    // highlight (ApplyHighlight); redraws nothing.
    static void SetDark(bool dark);
    // Gives the application palette the theme's Highlight (Accent) and
    // HighlightedText (PrimaryText), which standard controls draw a text
    // selection, an open combo box's or a menu's highlighted row and a
    // focus frame in; left unset they are the platform's blue. Does nothing
    // before the application object exists.
    static void ApplyHighlight();

    static const KsPalette& Palette();

    // Solid brushes of Background and EditBackground, created on first request
    // after each SetDark. A reference obtained before a SetDark is stale: ask
    // again while painting.
    static const QBrush& PageBrush();
    static const QBrush& EditBrush();

    // Per-channel (a * (100 - percent) + b * percent) / 100, percent clamped to
    // 0..100, remainder dropped.
    static QColor Blend(const QColor& a, const QColor& b, int percent);

    // The shared font of a pixel height and weight, created once per
    // height * 10 + bold and kept for the life of the process.
    static const QFont& Font(int height, bool bold);

    // A new font of the house face: "Microsoft YaHei UI" first, then the CJK
    // faces found on Linux desktops. Controls that own fonts make them with
    // this once, at construction, never while painting.
    static QFont MakeFont(int height, bool bold);

    // Re-applies the parents' colour answers to every descendant of window
    // and repaints the whole tree before returning. A null window does nothing.
    static void RedrawTree(QWidget* window);
};
