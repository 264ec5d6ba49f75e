#pragma once

#include <QObject>

// Drops the keyboard, mouse, wheel and touch input that queued up while the
// user-interface thread was blocked in a request, so that a second click
// made while an order was being placed does not place it again. Everything
// else that waited (paints, timers, posted calls) is handled as usual.
class VelInputDiscarder : public QObject {
    Q_OBJECT
public:
    // Handles every pending event, dropping the input among them.
    static void DiscardPendingInput();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    VelInputDiscarder() = default;
};
