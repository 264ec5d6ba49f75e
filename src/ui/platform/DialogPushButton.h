#pragma once

#include <QPushButton>

// The push button of a dialog template. As on the platform's dialogs, Enter
// presses it while it has the focus, as Space does; with the focus anywhere
// else Enter goes to the dialog, which presses its default push button if it
// has one. A button never becomes the default by taking the focus, so Enter
// in an edit field never presses a button the user merely visited.
class DialogPushButton : public QPushButton {
    Q_OBJECT
public:
    DialogPushButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
