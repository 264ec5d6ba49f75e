#include "ui/platform/LayoutRule.h"

QRect LayoutRule::Place(const QSize& reference, const QSize& size, int ownHeight) const
{
    const int dx = size.width() - reference.width();
    const int dy = size.height() - reference.height();
    QRect rect(x, y, cx, cy > 0 ? cy : ownHeight);
    if (anchor == TopRight)
        rect.moveLeft(x + dx);
    if (anchor == BottomLeft)
        rect.moveTop(y + dy);
    if (grow == Right || grow == Fill)
        rect.setWidth(cx + dx);
    if (grow == Down || grow == Fill)
        rect.setHeight(rect.height() + dy);
    return rect;
}
