#pragma once

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QPaintEvent>
#include <QWidget>

#include <atomic>
#include <functional>

// Notes whether a widget has been painted showing what a test waits for:
// `shows` is asked at each paint of the widget, on the interface thread.
// Seen() may be read from any thread.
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

// Runs send, which makes a request to service (a loopback peer with an
// OnRequest hook), and tells whether widget had been painted showing what
// `shows` looks for by the moment the request reached the peer.
template <class Service>
bool PaintedBeforeRequest(QWidget* widget, std::function<bool(const QPaintEvent&)> shows, Service& service,
                          const std::function<void()>& send)
{
    PaintedTextWatcher watcher(widget, std::move(shows));
    std::atomic<bool> seen{false};
    service.OnRequest([&] { seen = watcher.Seen(); });
    send();
    service.OnRequest(nullptr);
    return seen;
}

// A label that shows text.
inline std::function<bool(const QPaintEvent&)> Shows(const QLabel* label, const QString& text)
{
    return [label, text](const QPaintEvent&) { return label->text() == text; };
}
