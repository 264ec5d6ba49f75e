#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>

// Counts the paints of the widgets it is installed on as an event filter,
// and keeps the rectangle of the last one.
class PaintCounter : public QObject {
public:
    int paints = 0;
    QRect lastRect;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            lastRect = static_cast<QPaintEvent*>(event)->rect();
        }
        return false;
    }
};
