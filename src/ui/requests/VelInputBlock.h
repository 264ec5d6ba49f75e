#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// While a request the user started from a page (or dialog) is under way,
// that page's controls ignore mouse, keyboard, wheel and touch input and a
// busy cursor shows over it, so that one click sends one request. Nothing
// outside the page is held: the window paints, timers run, other windows
// and sections take input.
//
// The block lasts from construction until destruction; it is a child of
// the page, so it also ends with the page.
class VelInputBlock : public QObject {
    Q_OBJECT
public:
    enum class Escape { Ignored, Works };

    // With Escape::Works, the Escape key still reaches the page (a dialog
    // can then be closed while its request runs).
    explicit VelInputBlock(QWidget* page, Escape escape = Escape::Ignored);
    ~VelInputBlock() override;

    // Whether a block of this kind is on `page` now.
    static bool IsBlocked(const QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Covers(const QObject* watched) const;

    QWidget* m_page;
    const Escape m_escape;
    // Shows the busy cursor over the whole page, children included, and
    // takes the mouse there.
    QPointer<QWidget> m_cover;
};
