#pragma once

#include <QWidget>

#include "ui/pages/VelTicksView.h"

class QFocusEvent;
class QKeyEvent;
class QPaintEvent;
class QWheelEvent;

// The last trades of the security on 合约, newest first, under a heading.
// It takes the keyboard focus (F1 gives it): ↑ and ↓ scroll by a row, Home
// and End go to the newest and the oldest; the wheel scrolls too. A list
// at its top keeps the newest trade there as rows come; one scrolled down
// keeps its place in the list.
class VelTicksList final : public QWidget {
    Q_OBJECT
public:
    explicit VelTicksList(QWidget* parent);

    void SetRows(std::vector<VelTicksView::Row> rows);
    const VelTicksView& View() const { return m_view; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Moves the top row to first, kept within the rows.
    void ScrollTo(int first);

    VelTicksView m_view;
};
