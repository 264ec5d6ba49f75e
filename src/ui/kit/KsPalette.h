#pragma once

#include <QColor>

// The colours of one theme, in their fixed order. Two constant instances
// exist (dark and light); KsTheme::Palette() returns the current one. Widgets
// read it while painting and never keep a copy, so a theme switch only needs
// a redraw.
struct KsPalette {
    QColor Background;
    QColor Surface;
    QColor CardBackground;
    QColor Text;
    QColor TextSecondary;
    QColor Border;
    QColor HeaderBackground;
    QColor HeaderText;
    QColor HeaderTextSecondary;
    QColor HeaderDivider;
    QColor Accent;
    QColor ButtonBackground;
    QColor ButtonHoverBackground;
    QColor ButtonPressedBackground;
    QColor ButtonText;
    QColor ButtonBorder;
    QColor DisabledBackground;
    QColor DisabledBorder;
    QColor DisabledText;
    QColor PrimaryBackground;
    QColor PrimaryPressed;
    QColor PrimaryText;
    QColor EditBackground;
    QColor EditText;
    QColor CheckBorder;
    QColor Reserved1;
    QColor HintText;
    QColor GridHeaderBackground;
    QColor GridHeaderText;
    QColor GridRowBackground;
    QColor GridAltRowBackground;
    QColor Reserved2;
    QColor GridSelectedBackground;
    QColor GridText;
    QColor Reserved3;
    QColor Rise;
    QColor Fall;
    QColor StatusBackground;
    QColor StatusText;
    QColor StatusRightText;
    // Text of grid cells whose value rose or fell. Rise and Fall are a
    // little too light for text on the light rows (and Rise on a selected
    // dark row), so cells take these, which keep 4.5:1 on every row.
    QColor GridRise;
    QColor GridFall;
    // The chart's moving averages MA5, MA10 and MA20 (lines and legend):
    // three hues at least 60° apart, none of them the candles' red or
    // green, each 3:1 or more against Surface.
    QColor Average5;
    QColor Average10;
    QColor Average20;
    // The crosshair's tags on the axes: their text keeps 4.5:1 on the fill.
    QColor TagBackground;
    QColor TagText;

    static const KsPalette& Dark();
    static const KsPalette& Light();
};
