#pragma once

#include <QObject>

class QAbstractButton;

// Gives an existing check box or radio button the kit look: a 14 x 14 box
// with a tick, or a round button with a dot, followed by its label. The
// control keeps its check state, group behaviour, keyboard use and signals;
// the wrapper reads the state at every paint. It is a child of the control
// and dies with it.
class KsCheckBox : public QObject {
    Q_OBJECT
public:
    // Wraps control once: a control that is already wrapped returns its
    // existing wrapper unchanged. radio draws it as a radio button.
    static KsCheckBox* Attach(QAbstractButton* control, bool radio);
    // The wrapper of control, or null when it has none.
    static KsCheckBox* FromWidget(const QAbstractButton* control);

    QAbstractButton* Control() const;
    bool IsRadio() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KsCheckBox(QAbstractButton* control, bool radio);

    void Paint();

    QAbstractButton* m_control;
    bool m_radio;
};
