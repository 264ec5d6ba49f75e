#pragma once

#include <QObject>

#include "ui/kit/KsRiseFall.h"

class QPushButton;

// Gives an existing push button the kit look: a rounded button, normal or
// primary (the page's main action), with hover, pressed and disabled states.
// The button keeps its id, text, focus, keyboard use and clicked signal; the
// wrapper only takes over its painting and follows the pointer for hover.
// It is a child of the button and dies with it.
class KsButton : public QObject {
    Q_OBJECT
public:
    // Wraps button once: a button that is already wrapped returns its
    // existing wrapper, whose primary flag is left as it was.
    static KsButton* Attach(QPushButton* button, bool primary);
    // The wrapper of button, or null when it has none.
    static KsButton* FromWidget(const QPushButton* button);

    QPushButton* Button() const;
    bool IsPrimary() const;
    void SetPrimary(bool primary);
    // A primary button that stands for a move up or down (an order's side:
    // a purchase Rising, a sale Falling) takes that move's colour as its
    // fill while a colour scheme is chosen; Flat keeps the primary colours.
    void SetTrend(KsRiseFall::Trend trend);
    KsRiseFall::Trend Trend() const { return m_trend; }
    bool IsHovered() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KsButton(QPushButton* button, bool primary);

    void SetHovered(bool hovered);
    void Paint();

    QPushButton* m_button;
    bool m_primary;
    bool m_hovered = false;
    KsRiseFall::Trend m_trend = KsRiseFall::Trend::Flat;
};
