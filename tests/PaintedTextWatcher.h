#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QWidget>

#include <atomic>
#include <functional>

// Notes whether a widget has been painted showing what a test waits for:
// `shows` is asked at each paint of the widget, on the interface thread.
// Seen() may be read from any thread, so a loopback peer can tell, as a
// request reaches it, whether the page had painted its text before sending.
class PaintedTextWatcher : public QObject {
public:
    PaintedTextWatcher(QWidget* widget, std::function<bool(const QPaintEvent&)> shows) : m_shows(std::move(shows))
    {
        widget->installEventFilter(this);
    }

    bool Seen() const { return m_seen; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_shows(*static_cast<QPaintEvent*>(event)))
            m_seen = true;
        return false;
    }

private:
    std::function<bool(const QPaintEvent&)> m_shows;
    std::atomic<bool> m_seen{false};
};
