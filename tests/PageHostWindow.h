#pragma once

#include <QWidget>

#include <ostream>
#include <string>
#include <vector>

#include "session/IniKeys.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/platform/VelConfigChanges.h"

// A stand-in for the main window around a page under test: a top-level
// window with a current status bar along its bottom, which notes each
// UiTheme written while it lives, as the main window follows them.
class PageHostWindow : public QWidget {
public:
    PageHostWindow()
    {
        resize(660, 560);
        m_status.Create(this, QRect(0, 534, 660, 26), 1003);
        connect(&VelConfigChanges::Instance(), &VelConfigChanges::Written, this,
                [this](const std::string& section, const std::string& key, const std::string& value) {
                    if (IniKeys::kUiTheme.Is(section, key))
                        m_themeWrites.push_back(value);
                });
    }

    // Places page where the main window puts its pages and shows both.
    void Show(QWidget* page)
    {
        page->setGeometry(0, 0, 660, 534);
        page->show();
        show();
    }

    QString Message() const { return m_status.Message(); }
    const std::vector<std::string>& ThemeWrites() const { return m_themeWrites; }

private:
    KsStatusBar m_status;
    std::vector<std::string> m_themeWrites;
};

// Lets test failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
