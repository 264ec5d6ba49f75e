#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/NetRequest.h"
#include "ui/kit/KsPageBase.h"

class KsButton;
class KsChart;
class KsSegmentSwitch;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class VelHistoryChart;
class VelSecurityPanel;

// The fourth section (合约): K-line bars or intraday points of one code,
// fetched from the quote engine on 查询 and shown either as a chart (the
// default) or as a plain-text report in a read-only field; the 图表 / 列表
// switch beside 查询 changes between them without asking again, and the
// choice is kept in ContractView. Each query reads the fields afresh and
// replaces both. While the page is current with auto refresh on, a chart of
// 分时 or 1分钟K follows the market.
//
// A query is the user's request: the page ignores input under a busy cursor
// until the engine has answered all it asked, and what the answers bring is
// written as they arrive, 查询完成 last.
class CVelContractPage final : public KsPageBase {
    Q_OBJECT
public:
    explicit CVelContractPage(QWidget* parent);
    ~CVelContractPage() override;

    bool OnInitDialog() override;
    // Reads AutoRefresh again (the settings page may have changed it) and
    // asks for the panel's security at once.
    void OnPageActivated() override;
    // Drives the chart's live refresh and the panel's.
    void OnTick() override;

    // The code into the code field, 日K线 chosen, and a query as 查询 runs it.
    void OpenDailyHistory(const QString& code);
    // The code into the code field and a query with the period as chosen.
    void ShowCode(const QString& code);
    // The code field's text, trimmed.
    QString Code() const;
    // Between 分时 and 日K线 for the code in the field, asking again.
    void ToggleIntraday();
    bool ChartShown() const;
    // The panel beside the chart; shown while ChartShown() and not folded.
    VelSecurityPanel* Panel() const { return m_panel; }
    QPushButton* FoldButton() const { return m_fold; }
    // Unfolds the panel when it is folded and shows the chart.
    void ShowPanel();
    // The panel shown and the keyboard focus on its trades (an index has
    // none: the focus stays where it is).
    void FocusTrades();

signals:
    // The panel asked for an order of code: sell or buy, at price (empty
    // for none).
    void OrderRequested(const QString& code, bool sell, const QString& price);

private:
    using Done = std::function<void()>;

    void OnQuery();
    // Reads the fields, asks the engine and writes the output field and
    // the chart; `done` runs once both are written. A newer query makes
    // the replies of this one go unused, `done` included.
    void RunHistoryQuery(Done done);
    void QueryMinute(const std::string& code, Done done);
    void QueryKLine(const std::string& code, int index, int count, Done done);
    // Sends the query's own request. What `read` finds in the answer goes
    // to `show` (which runs `done` once it has shown it); a failure, or an
    // answer without entries (noData gives the text), is shown in both views
    // and then `done` runs. Nothing runs once a newer query has begun.
    template <class Entry>
    using Shows = std::function<void(const std::vector<Entry>&, Done)>;
    template <class Entry>
    void Ask(NetRequest request, std::vector<Entry> (*read)(const std::string&), std::string (*noData)(const std::string&),
             Shows<Entry> show, Done done);
    // The text of a query without data, in both views.
    void Fail(const std::string& text);
    void ShowReport(const std::string& text);
    void ShowView(bool chart);
    // The view chosen as the switch chooses it, and kept in ContractView.
    void ChooseView(bool chart);
    // The chart, the panel and its fold button placed as SecurityPanel
    // says, and shown as the view and the fold say.
    void FollowPanelChoice(bool shown);

    // The template's controls, looked up once after it is built; each is
    // null when the template lacks it.
    QComboBox* m_period = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_count = nullptr;
    QPushButton* m_query = nullptr;
    QPlainTextEdit* m_output = nullptr;

    QList<KsButton*> m_buttons;
    KsSegmentSwitch* m_viewSwitch = nullptr;
    KsChart* m_chart = nullptr;
    VelSecurityPanel* m_panel = nullptr;
    QPushButton* m_fold = nullptr;
    bool m_panelShown = true;
    std::unique_ptr<VelHistoryChart> m_history;
    bool m_autoRefresh = true;
    // Counts the queries; a reply for an earlier one is not applied.
    unsigned m_queries = 0;
};
