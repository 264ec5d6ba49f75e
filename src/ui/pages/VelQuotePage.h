#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "api/EngineApi.h"
#include "ui/kit/KsGridTable.h"
#include "ui/kit/KsPageBase.h"
#include "ui/pages/VelQuoteRecord.h"
#include "ui/pages/VelQuoteReplyReader.h"
#include "ui/pages/VelWatchList.h"

class KsButton;
class KsGridCtrl;
class VelBackgroundQuotes;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The watchlist (section 行情): one grid row per watched code with the
// engine's latest snapshot, refreshed once a second while the page is
// current, the list kept in the INI key WatchCodes. A double click on a
// row, or Enter on the selected row, asks for that code's history; Delete
// removes the selected row, and a right-click offers removing, moving, an
// order and a price alert on the row's code.
//
// The refresh is a background request: input never waits for it, a tick
// that finds the previous one still out skips its turn, and its reply is
// applied whenever it comes, whether the page is still current or not.
class CVelQuotePage final : public KsPageBase {
    Q_OBJECT
public:
    explicit CVelQuotePage(QWidget* parent);

    bool OnInitDialog() override;
    // A forced refresh.
    void OnPageActivated() override;
    // An unforced refresh, while auto refresh is on and the list is not empty.
    void OnTick() override;

    // Whether the tick refreshes: the stored AutoRefresh, followed on each
    // write of it.
    bool AutoRefresh() const;

    void LoadWatchCodes();
    // code is trimmed and not empty; a listed code changes nothing. False
    // when the list changed but could not be saved.
    bool AddWatchCode(const QString& code);
    // False when the INI file could not be written (a full disk, a
    // read-only file): the list holds for this run only.
    bool SaveWatchCodes();
    // 加自选 for the codes: each new one added, then quoted, and the status
    // bar says which were added and which were listed already.
    void WatchCodes(const std::vector<std::string>& codes);
    // The code of the selected row; empty when none is selected.
    QString SelectedCode() const;
    // The code `step` places after `code` in the watchlist (before it for
    // a negative step), going round at either end; a code not listed steps
    // from the start (or the end). Empty for an empty list.
    QString NeighbourCode(const QString& code, int step) const;
    // Sends the quote request; its reply fills the rows. A forced refresh
    // that finds a tick's request still out is sent when that one's reply
    // has been applied, so what it was for (a new code) is quoted.
    void RefreshQuotes(bool force);
    // Whether a quote reply is still to come (one sent to the engine address
    // the session has now; a reply for another is dropped unseen).
    bool Refreshing() const;

    // While the page refreshes in view, its quote request carries the codes
    // of `background` that the watchlist lacks at its end, and hands the
    // reply's quotes to it; the rows, and the counts of the status line, are
    // the watchlist's alone.
    void CarryAlong(VelBackgroundQuotes* background);
    // Whether the refresh carries them now: the page is shown, refreshes by
    // itself and has codes of its own to ask for.
    bool CarriesBackgroundQuotes() const;

    // Deletes the row and its code, saved at once.
    void RemoveWatchCode(int row);
    // Moves the row and its code to `to`, saved at once, and selects it. A
    // sorted list shows its own order first, or the move could not be seen.
    // A save that fails says so in the status bar, here and above.
    void MoveWatchCode(int row, int to);

    // The status line for a quote request that got no usable answer.
    static QString FailureText(const EngineApi::EngineReply& reply);

signals:
    // The main window opens the history section on the code.
    void HistoryRequested(const QString& code);
    // The main window opens 交易 with the order form filled in: the code,
    // the side and the last price (empty when the row has none).
    void OrderRequested(const QString& code, bool sell, const QString& price);

private:
    void SetAutoRefresh(bool on);
    void OnQuery();
    void OnAddToWatchlist();
    void OnQuoteReply(const EngineApi::EngineReply& reply, const std::any& read, bool force, bool carried);
    // reading: what the network worker read in the reply's body. carried:
    // the request carried the background codes.
    void ApplyQuotes(const VelQuoteReplyReader::Reading& reading, bool force, bool carried);
    void RequestHistory(int row);
    void RequestOrder(int row, bool sell);
    void FillRowMenu(QMenu& menu, int row);
    // 设置预警… on the row's code.
    void OpenAlert(int row);
    void SetStatusLine(const QString& text);
    QString FieldCode() const;
    // "自选保存失败：无法写入配置文件", said instead of the change's own message.
    static QString SaveFailedText();

    // The controls, looked up once after the template is built; each is null
    // when the template lacks it.
    QLineEdit* m_code = nullptr;
    QPushButton* m_query = nullptr;
    QPushButton* m_add = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_gridWindow = nullptr;
    KsGridCtrl* m_grid = nullptr;
    QList<KsButton*> m_buttons;
    VelWatchList m_watchCodes;
    // One record per entry of m_watchCodes, in its order: the code and its
    // last quote. The grid shows them, and what the row's actions offer
    // comes from here.
    KsGridTable<VelQuoteRecord> m_table;
    // The list changed since a reply was last applied: the next one is
    // applied even when its body is the last one's.
    bool m_reapply = true;
    // Reads the replies on the network worker; shared with the requests
    // still out, and touched by the worker alone.
    std::shared_ptr<VelQuoteReplyReader> m_replyReader = std::make_shared<VelQuoteReplyReader>();
    // A forced refresh found the slot busy and waits for its reply.
    bool m_forcePending = false;
    // Quote replies still to come, all sent to m_dueBase.
    int m_repliesDue = 0;
    std::string m_dueBase;
    bool m_engineOnline = false;
    // The failure text last written; empty while the engine answers.
    QString m_failureShown;
    bool m_autoRefresh = true;
    VelBackgroundQuotes* m_background = nullptr;
};
