#pragma once

#include <QStringList>
#include <QWidget>

#include "ui/kit/KsSegmentSwitchPainter.h"

// A row of two or more choices of which exactly one is on, drawn like the
// kit's buttons (图表 / 列表 on the history page). A click on a segment, or
// Left / Right while it has the focus, turns that segment on and reports it
// with Changed; SetSelected changes it quietly.
class KsSegmentSwitch : public QWidget {
    Q_OBJECT
public:
    explicit KsSegmentSwitch(const QStringList& texts, QWidget* parent = nullptr);

    int Selected() const { return m_state.selected; }
    // Ignored for an index outside the segments.
    void SetSelected(int index);
    QStringList Texts() const { return m_state.texts; }
    // The segment holding point, or -1.
    int HitTest(const QPoint& point) const;

signals:
    void Changed(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Choose(int index);

    KsSegmentSwitchState m_state;
    QFont m_font;
};
