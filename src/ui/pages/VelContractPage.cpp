#include "ui/pages/VelContractPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "api/EngineApi.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsChart.h"
#include "ui/kit/KsSegmentSwitch.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelHistoryChart.h"
#include "ui/pages/VelHistoryReport.h"
#include "ui/pages/VelProgressText.h"
#include "ui/platform/VelFieldText.h"
#include "ui/requests/VelRequests.h"
#include "ui/res/DialogTemplates.h"
#include "ui/res/ResourceIds.h"

namespace {

constexpr int kChartSegment = 0;
constexpr int kTextSegment = 1;

bool ReadAutoRefresh()
{
    return ConfigStore::Instance().GetBool(IniKeys::kAutoRefresh);
}

} // namespace

CVelContractPage::CVelContractPage(QWidget* parent)
    : KsPageBase(parent, FindDialogTemplate(IDD_CONTRACT_PAGE))
{
    OnInitDialog();
}

CVelContractPage::~CVelContractPage() = default;

bool CVelContractPage::OnInitDialog()
{
    KsPageBase::OnInitDialog();
    KsApplyPageStyle(this, m_buttons, IDC_CONTRACT_QUERY);

    // The three labels share the id -1, so they are found by their order.
    m_period = Item<QComboBox>(IDC_CONTRACT_PERIOD);
    m_code = Item<QLineEdit>(IDC_CONTRACT_CODE);
    m_count = Item<QLineEdit>(IDC_CONTRACT_COUNT);
    m_query = Item<QPushButton>(IDC_CONTRACT_QUERY);
    m_output = Item<QPlainTextEdit>(IDC_CONTRACT_OUTPUT);

    if (m_period) {
        for (int i = 0; i < VelHistoryReport::kPeriodCount; ++i)
            m_period->addItem(QString::fromUtf8(VelHistoryReport::PeriodText(i)));
        m_period->setCurrentIndex(0);
    }
    if (m_code)
        m_code->setText(QStringLiteral("sh600000"));
    if (m_count)
        m_count->setText(QStringLiteral("20"));
    if (m_query)
        connect(m_query, &QPushButton::clicked, this, &CVelContractPage::OnQuery);

    m_chart = new KsChart(this);
    DialogItem::SetId(m_chart, IDC_CONTRACT_CHART);
    m_history = std::make_unique<VelHistoryChart>(m_chart, this);
    m_viewSwitch = new KsSegmentSwitch({QStringLiteral("图表"), QStringLiteral("列表")}, this);
    DialogItem::SetId(m_viewSwitch, IDC_CONTRACT_VIEW);
    // The chart shares the report's output area; one of them shows.
    SetLayoutRule(m_chart, {8, 42, 644, 588, LayoutRule::TopLeft, LayoutRule::Fill});
    SetLayoutRule(m_viewSwitch, {390, 8, 96, 26});
    // Anything but "text" shows the chart.
    const bool chart = ConfigStore::Instance().GetString(IniKeys::kContractView)
        != IniKeys::kContractViewText;
    m_viewSwitch->SetSelected(chart ? kChartSegment : kTextSegment);
    connect(m_viewSwitch, &KsSegmentSwitch::Changed, this, [this](int index) {
        ShowView(index == kChartSegment);
        ConfigStore::Instance().SetString(IniKeys::kContractView, index == kChartSegment ? IniKeys::kContractViewChart
                                                                 : IniKeys::kContractViewText);
    });
    ShowView(chart);
    m_autoRefresh = ReadAutoRefresh();

    LayOutControls();
    return true;
}

void CVelContractPage::OnPageActivated()
{
    m_autoRefresh = ReadAutoRefresh();
}

void CVelContractPage::OnTick()
{
    if (m_autoRefresh && ChartShown())
        m_history->Tick();
}

void CVelContractPage::OpenDailyHistory(const QString& code)
{
    if (m_code)
        m_code->setText(code);
    if (m_period)
        m_period->setCurrentIndex(0);
    OnQuery();
}

void CVelContractPage::ShowCode(const QString& code)
{
    if (m_code)
        m_code->setText(code);
    OnQuery();
}

QString CVelContractPage::Code() const
{
    return m_code ? m_code->text().trimmed() : QString();
}

void CVelContractPage::ToggleIntraday()
{
    if (!m_period)
        return;
    m_period->setCurrentIndex(m_period->currentIndex() == VelHistoryReport::kIntradayIndex ? 0 : VelHistoryReport::kIntradayIndex);
    OnQuery();
}

bool CVelContractPage::ChartShown() const
{
    return m_viewSwitch->Selected() == kChartSegment;
}

void CVelContractPage::ShowView(bool chart)
{
    m_chart->setVisible(chart);
    if (m_output)
        m_output->setVisible(!chart);
}

void CVelContractPage::OnQuery()
{
    VelProgressText::InStatusBar(QString::fromUtf8("正在查询 K 线 / 分时..."));
    RunHistoryQuery([] { KsStatusBar::SetCurrentMessage(QString::fromUtf8("查询完成")); });
}

void CVelContractPage::RunHistoryQuery(Done done)
{
    ++m_queries;
    m_history->BeginQuery();

    const std::string code = m_code ? VelFieldText::Trimmed(m_code->text()).toStdString() : std::string();
    if (code.empty()) {
        Fail(VelHistoryReport::kNoCode);
        done();
        return;
    }

    const int index = m_period && m_period->currentIndex() >= 0 ? m_period->currentIndex() : 0;
    if (index == VelHistoryReport::kIntradayIndex) {
        m_history->BeginMinute(code, [this, code, done = std::move(done)] { QueryMinute(code, done); });
        return;
    }
    const int count = VelHistoryReport::BarCount(m_count ? m_count->text().toStdString() : std::string());
    QueryKLine(code, index, count, std::move(done));
}

void CVelContractPage::QueryMinute(const std::string& code, Done done)
{
    Ask<EngineApi::MinutePoint>(
        EngineApi::MinuteRequest(SessionRecord::Instance(), code), EngineApi::ReadPoints, VelHistoryReport::NoMinute,
        [this](const std::vector<EngineApi::MinutePoint>& points, Done done) {
            ShowReport(VelHistoryReport::MinuteReport(points));
            m_history->ShowMinute(points);
            done();
        },
        std::move(done));
}

void CVelContractPage::QueryKLine(const std::string& code, int index, int count, Done done)
{
    Ask<EngineApi::KLineBar>(
        EngineApi::KLineRequest(SessionRecord::Instance(), code, VelHistoryReport::PeriodCode(index), count),
        EngineApi::ReadBars, VelHistoryReport::NoKLine,
        [this, code, index, count](const std::vector<EngineApi::KLineBar>& bars, Done done) {
            ShowReport(VelHistoryReport::KLineReport(bars));
            m_history->ShowKLine(code, index, count, bars, std::move(done));
        },
        std::move(done));
}

template <class Entry>
void CVelContractPage::Ask(NetRequest request, std::vector<Entry> (*read)(const std::string&),
                           std::string (*noData)(const std::string&), Shows<Entry> show, Done done)
{
    VelRequests::UserEngine(this, std::move(request),
                            [this, query = m_queries, read, noData, show = std::move(show),
                             done = std::move(done)](const EngineApi::EngineReply& reply) {
                                if (query != m_queries)
                                    return;
                                if (reply.kind != EngineApi::EngineReply::Answered) {
                                    Fail(VelHistoryReport::QueryFailed(reply.error));
                                    done();
                                    return;
                                }
                                const std::vector<Entry> entries = read(reply.body);
                                if (entries.empty()) {
                                    Fail(noData(EngineApi::ReadError(reply.body)));
                                    done();
                                    return;
                                }
                                show(entries, done);
                            });
}

void CVelContractPage::Fail(const std::string& text)
{
    ShowReport(text);
    m_history->ShowMessage(text);
}

void CVelContractPage::ShowReport(const std::string& text)
{
    if (m_output)
        m_output->setPlainText(QString::fromStdString(text));
}

