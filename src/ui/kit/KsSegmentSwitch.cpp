/*
 * Turns mouse, keyboard and focus events into changes of one state struct, which paintEvent hands
 * to KsSegmentSwitchPainter. Hit testing and painting both take their rectangles from Segments, so
 * a click lands on the segment drawn there. User input goes through Choose, which emits Changed.
 */
#include "ui/kit/KsSegmentSwitch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/kit/KsTheme.h"

KsSegmentSwitch::KsSegmentSwitch(const QStringList& texts, QWidget* parent)
    : QWidget(parent)
{
    m_state.texts = texts;
    // The paint covers the whole switch; hover follows every pointer move.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_font = KsTheme::MakeFont(13, false);
}

void KsSegmentSwitch::SetSelected(int index)
{
    if (index < 0 || index >= m_state.texts.size() || index == m_state.selected)
        return;
    m_state.selected = index;
    update();
}

int KsSegmentSwitch::HitTest(const QPoint& point) const
{
    const std::vector<QRect> segments = KsSegmentSwitchPainter::Segments(rect(), static_cast<int>(m_state.texts.size()));
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i].contains(point))
            return static_cast<int>(i);
    return -1;
}

void KsSegmentSwitch::Choose(int index)
{
    // SetSelected does not tell whether it changed anything, so its test is repeated here to keep
    // Changed from following an ignored choice. It also stops the -1 of a missed hit and arrow
    // steps past either end.
    if (index < 0 || index >= m_state.texts.size() || index == m_state.selected)
        return;
    SetSelected(index);
    // The state is already updated, so a slot that calls Selected() gets the new index.
    emit Changed(index);
}

void KsSegmentSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    KsSegmentSwitchPainter::Paint(painter, rect(), m_state, m_font);
}

void KsSegmentSwitch::mouseMoveEvent(QMouseEvent* event)
{
    const int hit = HitTest(event->position().toPoint());
    if (hit != m_state.hovered) {
        m_state.hovered = hit;
        update();
    }
}

void KsSegmentSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Choose(HitTest(event->position().toPoint()));
}

void KsSegmentSwitch::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        Choose(m_state.selected - 1);
        break;
    case Qt::Key_Right:
        Choose(m_state.selected + 1);
        break;
    default:
        // The base leaves a key it does not use unaccepted, so the parent still gets it.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void KsSegmentSwitch::leaveEvent(QEvent*)
{
    // No move event follows once the pointer is outside, so the hover has to be cleared here.
    if (m_state.hovered != -1) {
        m_state.hovered = -1;
        update();
    }
}

void KsSegmentSwitch::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_state.focused = true;
    update();
}

void KsSegmentSwitch::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_state.focused = false;
    update();
}
