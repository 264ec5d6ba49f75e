#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class CVelSecuritySearch;
class VelSectionHost;
class QShortcut;
class SecurityDirectory;

// The main window's keys, as terminals of this market have them: a digit or
// a Latin letter opens 键盘精灵, F-keys and Ctrl+digits go to sections,
// charts and the order ticket, PageUp/PageDown step through the watchlist.
// Each is a shortcut of the main window, so it works whatever control has
// the focus, except where that control takes the key itself (a letter in
// an edit field, PageUp in the 合约 report).
class CVelHotkeys : public QObject {
    Q_OBJECT
public:
    // The shortcuts belong to `widget`, the main window that is `window`.
    CVelHotkeys(VelSectionHost* window, QWidget* widget, const SecurityDirectory& securities);

    // The window has shown section index: the keys that only work there follow.
    void SectionShown(int index);

    // Made the first time it opens; null before.
    CVelSecuritySearch* Search() const { return m_search; }

    // What the keys do, also for the watchlist and the search.
    void OpenSearch(const QString& typed);
    void OpenChart(const QString& code);
    void OpenOrder(const QString& code, bool sell);

private:
    QShortcut* Add(const QKeySequence& keys, const std::function<void()>& action);
    // The code shown on 合约 or 交易, or selected in the watchlist.
    QString ShownCode() const;
    void StepWatchlist(int step);
    void ToggleIntraday();
    // 合约 with the code shown (as F12 takes it) and the focus on its trades.
    void ShowTrades();
    void ShowKeyTable();

    VelSectionHost* m_window;
    QWidget* m_widget;
    const SecurityDirectory& m_securities;
    CVelSecuritySearch* m_search = nullptr;
    std::vector<QShortcut*> m_pageKeys; // PageUp, PageDown
};
