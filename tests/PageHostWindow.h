#pragma once

#include <QEvent>
#include <QWidget>

#include <ostream>

#include "ui/kit/KsStatusBar.h"
#include "ui/kit/KsTheme.h"
#include "ui/platform/VelEvents.h"

// A stand-in for the main window around a page under test: a top-level
// window with a current status bar along its bottom, which counts the
// theme messages it receives and notes the theme flag at each.
class PageHostWindow : public QWidget {
public:
    PageHostWindow()
    {
        resize(660, 560);
        m_status.Create(this, QRect(0, 534, 660, 26), 1003);
    }

    // Places page where the main window puts its pages and shows both.
    void Show(QWidget* page)
    {
        page->setGeometry(0, 0, 660, 534);
        page->show();
        show();
    }

    QString Message() const { return m_status.Message(); }
    int ThemeMessages() const { return m_themeMessages; }
    bool DarkWhenNotified() const { return m_darkWhenNotified; }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == WM_THEME_CHANGED) {
            ++m_themeMessages;
            m_darkWhenNotified = KsTheme::IsDark();
            return true;
        }
        return QWidget::event(event);
    }

private:
    KsStatusBar m_status;
    int m_themeMessages = 0;
    bool m_darkWhenNotified = false;
};

// Lets test failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
