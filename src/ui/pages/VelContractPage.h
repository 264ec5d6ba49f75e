#pragma once

#include <QList>

#include <memory>

#include "ui/kit/KsPageBase.h"

class KsButton;
class KsChart;
class KsSegmentSwitch;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QResizeEvent;
class VelHistoryChart;

// The fourth section (合约): K-line bars or intraday points of one code,
// fetched from the quote engine on 查询 and shown either as a chart (the
// default) or as a plain-text report in a read-only field; the 图表 / 列表
// switch beside 查询 changes between them without asking again, and the
// choice is kept in ContractView. Each query reads the fields afresh and
// replaces both. While the page is current with auto refresh on, a chart of
// 分时 or 1分钟K follows the market.
class CVelContractPage final : public KsPageBase {
    Q_OBJECT
public:
    explicit CVelContractPage(QWidget* parent);
    ~CVelContractPage() override;

    bool OnInitDialog() override;
    // Reads AutoRefresh again: the settings page may have changed it.
    void OnPageActivated() override;
    // Drives the chart's live refresh.
    void OnTick() override;

    // Reads the fields, asks the engine and writes the output field and
    // the chart.
    void RunHistoryQuery();
    // The code into the code field, 日K线 chosen, and a query as 查询 runs it.
    void OpenDailyHistory(const QString& code);
    bool ChartShown() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnQuery();
    void ShowView(bool chart);
    void Layout();

    // The template's controls, looked up once after it is built; each is
    // null when the template lacks it.
    QWidget* m_periodLabel = nullptr;
    QWidget* m_codeLabel = nullptr;
    QWidget* m_countLabel = nullptr;
    QComboBox* m_period = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_count = nullptr;
    QPushButton* m_query = nullptr;
    QLabel* m_note = nullptr;
    QPlainTextEdit* m_output = nullptr;

    QList<KsButton*> m_buttons;
    KsSegmentSwitch* m_viewSwitch = nullptr;
    KsChart* m_chart = nullptr;
    std::unique_ptr<VelHistoryChart> m_history;
    bool m_autoRefresh = true;
};
