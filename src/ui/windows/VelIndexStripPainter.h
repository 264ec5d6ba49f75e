#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

#include "ui/kit/KsRiseFall.h"
#include "ui/windows/VelIndexCodes.h"

class QFont;
class QPainter;

// What the index strip shows at one moment: for each index its short name,
// its level and its change in percent ("上证 3312.45 +0.62%"), "--" and no
// percent while the level is unknown.
struct VelIndexStripView {
    struct Slot {
        QString name;
        QString level = QStringLiteral("--");
        QString percent;
        KsRiseFall::Trend trend = KsRiseFall::Trend::Flat;

        bool operator==(const Slot&) const = default;
    };
    std::array<Slot, VelIndexCodes::kCount> entries;
    int hovered = -1; // the slot under the pointer, -1 for none

    bool operator==(const VelIndexStripView&) const = default;
};

namespace VelIndexStripPainter {

// The strip's width: one slot for each index, each wide enough for a level
// in the ten thousands with a two-digit change.
int Width(const QFont& font);
// Slot 0..kCount-1 within the strip's rectangle, and the slot at point or -1.
QRect SlotRect(const QRect& rect, int slot);
int SlotAt(const QRect& rect, const QPoint& point);

// Paints the whole of rect on the status bar's background: each slot's name
// in StatusText, its level and percent in the rising or falling colour of
// the scheme chosen (StatusText while it is plain or the index unchanged),
// the hovered slot on ButtonHoverBackground.
void Paint(QPainter& painter, const QRect& rect, const VelIndexStripView& view, const QFont& font);

} // namespace VelIndexStripPainter
