#include "ui/platform/DialogPushButton.h"

#include <QKeyEvent>

DialogPushButton::DialogPushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setAutoDefault(false);
}

void DialogPushButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // One press, one click: a held key does not repeat the button's action
    // (an order, a login).
    if (!event->isAutoRepeat())
        click();
    event->accept();
}
