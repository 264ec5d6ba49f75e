#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <string>

#include "api/EngineApi.h"
#include "ui/kit/KsPageBase.h"
#include "ui/pages/VelWatchList.h"

class KsButton;
class KsGridCtrl;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;

// The watchlist (section 行情): one grid row per watched code with the
// engine's latest snapshot, refreshed once a second while the page is
// current, the list kept in the INI key WatchCodes. A double click on a
// row, or Enter on the selected row, asks for that code's history.
class CVelQuotePage final : public KsPageBase {
    Q_OBJECT
public:
    explicit CVelQuotePage(QWidget* parent);

    bool OnInitDialog() override;
    // A forced refresh.
    void OnPageActivated() override;
    // An unforced refresh, while auto refresh is on and the list is not empty.
    void OnTick() override;

    // Whether the tick refreshes; the settings page sets it when it saves.
    void SetAutoRefresh(bool on);
    bool AutoRefresh() const;

    void LoadWatchCodes();
    // code is trimmed and not empty; a listed code changes nothing.
    void AddWatchCode(const QString& code);
    void SaveWatchCodes();
    void RefreshQuotes(bool force);

    // The texts of columns 2 (现价) to 13 (更新) for one item. The spread
    // (买卖价差) is "--" unless both bid1 and ask1 are above 0.
    static QStringList QuoteCells(const EngineApi::QuoteItem& item, const QString& time);
    // The status line for a quote request that got no usable answer.
    static QString FailureText(const EngineApi::EngineReply& reply);

signals:
    // The main window opens the history section on the code.
    void HistoryRequested(const QString& code);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnQuery();
    void OnAddToWatchlist();
    void RequestHistory(int row);
    void AppendRow(const QString& code);
    void SetStatusLine(const QString& text);
    QString FieldCode() const;
    void Layout();

    // The controls, looked up once after the template is built; each is null
    // when the template lacks it.
    QWidget* m_codeLabel = nullptr;
    QLineEdit* m_code = nullptr;
    QPushButton* m_query = nullptr;
    QPushButton* m_add = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_gridWindow = nullptr;
    KsGridCtrl* m_grid = nullptr;
    QList<KsButton*> m_buttons;
    VelWatchList m_watchCodes;
    std::string m_lastQuoteBody;
    bool m_engineOnline = false;
    // The failure text last written; empty while the engine answers.
    QString m_failureShown;
    bool m_autoRefresh = true;
};
