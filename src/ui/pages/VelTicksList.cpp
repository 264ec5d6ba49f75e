#include "ui/pages/VelTicksList.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "ui/pages/VelTicksPainter.h"

VelTicksList::VelTicksList(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void VelTicksList::SetRows(std::vector<VelTicksView::Row> rows)
{
    const bool atNewest = m_view.first == 0;
    m_view.rows = std::move(rows);
    ScrollTo(atNewest ? 0 : m_view.first);
    update();
}

void VelTicksList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    VelTicksPainter::Paint(painter, rect(), m_view, font());
}

void VelTicksList::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        ScrollTo(m_view.first - 1);
        break;
    case Qt::Key_Down:
        ScrollTo(m_view.first + 1);
        break;
    case Qt::Key_Home:
        ScrollTo(0);
        break;
    case Qt::Key_End:
        ScrollTo(static_cast<int>(m_view.rows.size()));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void VelTicksList::wheelEvent(QWheelEvent* event)
{
    // One row for each notch of a wheel (120 eighths of a degree).
    const int rows = -event->angleDelta().y() / 120;
    if (rows != 0)
        ScrollTo(m_view.first + rows);
    event->accept();
}

void VelTicksList::focusInEvent(QFocusEvent*)
{
    m_view.focused = true;
    update();
}

void VelTicksList::focusOutEvent(QFocusEvent*)
{
    m_view.focused = false;
    update();
}

void VelTicksList::ScrollTo(int first)
{
    const int last = std::max(0, static_cast<int>(m_view.rows.size()) - VelTicksPainter::VisibleRows(height()));
    first = std::clamp(first, 0, last);
    if (first == m_view.first)
        return;
    m_view.first = first;
    update();
}
