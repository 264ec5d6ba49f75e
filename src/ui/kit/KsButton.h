#pragma once

#include <QObject>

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
};
