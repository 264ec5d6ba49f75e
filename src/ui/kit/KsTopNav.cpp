/*
 * Draws the navigation bar and reports a click on an item to the parent as WM_NAV_SELECT. The
 * setters change m_state and request a paint; the paint fills m_layout, which HitTest then reads
 * for pointer moves and presses. A press does not move the selection itself: that changes when
 * SetSelected is called. Create has to come first, as it supplies the parent, the id and the
 * fonts.
 */
#include "ui/kit/KsTopNav.h"

#include "ui/kit/KsTheme.h"
#include "ui/platform/DialogItem.h"
#include "ui/platform/VelEvents.h"

#include <QMouseEvent>
#include <QPainter>

KsTopNav::KsTopNav()
    : QWidget(nullptr)
{
}

bool KsTopNav::Create(QWidget* parent, const QRect& rect, int id)
{
    if (parent == nullptr)
        return false;
    setParent(parent);
    setGeometry(rect);
    DialogItem::SetId(this, id);
    // The paint covers the whole bar; hover follows every pointer move.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    // The fonts are set before show() because the paint needs them both to lay out the items and
    // to draw.
    m_fonts.title = KsTheme::MakeFont(20, true);
    m_fonts.subtitle = KsTheme::MakeFont(12, false);
    m_fonts.item = KsTheme::MakeFont(15, false);
    m_fonts.status = KsTheme::MakeFont(12, false);
    show();
    return true;
}

void KsTopNav::SetTitle(const QString& title, const QString& subtitle)
{
    m_state.title = title;
    m_state.subtitle = subtitle;
    update();
}

void KsTopNav::SetItems(const QStringList& items)
{
    if (items.isEmpty()) {
        m_state.items.clear();
        return;
    }
    // HitTest indexes the layout with ItemCount as its only bound, so items past MaxItems must not
    // get in.
    m_state.items = items.mid(0, MaxItems);
    // With item 4 selected, a new list of three falls back to the first item, while a selection of
    // 2 stays. The parent is not told.
    if (m_state.selected >= ItemCount())
        m_state.selected = 0;
    update();
}

void KsTopNav::SetSelected(int index)
{
    if (index < 0 || index >= ItemCount() || index == m_state.selected)
        return;
    m_state.selected = index;
    update();
}

void KsTopNav::SetEngineStatus(bool connected, const QString& text)
{
    m_state.engineConnected = connected;
    m_state.engineText = text;
    update();
}

int KsTopNav::Selected() const
{
    return m_state.selected;
}

int KsTopNav::Hovered() const
{
    return m_state.hovered;
}

int KsTopNav::ItemCount() const
{
    return static_cast<int>(m_state.items.size());
}

bool KsTopNav::EngineConnected() const
{
    return m_state.engineConnected;
}

QRect KsTopNav::ItemRect(int index) const
{
    // The bound is MaxItems, not ItemCount, so an index past the current items returns whatever
    // the layout holds there.
    if (index < 0 || index >= MaxItems)
        return {};
    return m_layout.items[index];
}

QRect KsTopNav::StatusRect() const
{
    return m_layout.status;
}

int KsTopNav::HitTest(const QPoint& point) const
{
    for (int i = 0; i < ItemCount(); ++i) {
        if (m_layout.items[i].contains(point))
            return i;
    }
    return -1;
}

void KsTopNav::paintEvent(QPaintEvent*)
{
    // Hit testing uses what this paint lays out, so a resize or a new item
    // list counts from the next paint on.
    m_layout = KsTopNavPainter::Layout(rect(), m_state.items, m_fonts.item);
    QPainter painter(this);
    KsTopNavPainter::Paint(painter, rect(), m_state, m_layout, m_fonts);
}

void KsTopNav::mouseMoveEvent(QMouseEvent* event)
{
    const int hit = HitTest(event->position().toPoint());
    // Moves within one item change nothing, so they cost no repaint.
    if (hit != m_state.hovered) {
        m_state.hovered = hit;
        update();
    }
}

void KsTopNav::leaveEvent(QEvent*)
{
    if (m_state.hovered != -1) {
        m_state.hovered = -1;
        update();
    }
}

void KsTopNav::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int hit = HitTest(event->position().toPoint());
    // The index travels unsigned, so the -1 of a miss has to be stopped here; it would arrive as a
    // huge number.
    if (hit >= 0 && parentWidget() != nullptr)
        VelEvent::Post(parentWidget(), WM_NAV_SELECT, static_cast<quintptr>(hit), 0);
}

// The second press of a double click selects nothing again.
void KsTopNav::mouseDoubleClickEvent(QMouseEvent*)
{
}
