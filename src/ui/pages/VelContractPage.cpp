#include "ui/pages/VelContractPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "api/EngineApi.h"
#include "DialogTemplates.h"
#include "ResourceIds.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsChart.h"
#include "ui/kit/KsSegmentSwitch.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelHistoryChart.h"
#include "ui/pages/VelHistoryReport.h"
#include "ui/pages/VelPageLayout.h"
#include "ui/pages/VelProgressText.h"
#include "ui/platform/VelFieldText.h"

namespace {

constexpr int kChartSegment = 0;
constexpr int kTextSegment = 1;

bool ReadAutoRefresh()
{
    return ConfigStore::Instance().GetBool(IniKeys::kSessionSection, IniKeys::kAutoRefresh,
                                           IniKeys::kAutoRefreshDefault);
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

    if (auto* period = Item<QComboBox>(IDC_CONTRACT_PERIOD)) {
        for (int i = 0; i < VelHistoryReport::kPeriodCount; ++i)
            period->addItem(QString::fromUtf8(VelHistoryReport::PeriodText(i)));
        period->setCurrentIndex(0);
    }
    if (auto* code = Item<QLineEdit>(IDC_CONTRACT_CODE))
        code->setText(QStringLiteral("sh600000"));
    if (auto* count = Item<QLineEdit>(IDC_CONTRACT_COUNT))
        count->setText(QStringLiteral("20"));
    if (auto* query = Item<QPushButton>(IDC_CONTRACT_QUERY))
        connect(query, &QPushButton::clicked, this, &CVelContractPage::OnQuery);

    m_chart = new KsChart(this);
    DialogItem::SetId(m_chart, IDC_CONTRACT_CHART);
    m_history = std::make_unique<VelHistoryChart>(m_chart);
    m_viewSwitch = new KsSegmentSwitch({QStringLiteral("图表"), QStringLiteral("列表")}, this);
    DialogItem::SetId(m_viewSwitch, IDC_CONTRACT_VIEW);
    // Anything but "text" shows the chart.
    const bool chart = ConfigStore::Instance().GetString(IniKeys::kAppSection, IniKeys::kContractView,
                                                         IniKeys::kContractViewDefault)
        != IniKeys::kContractViewText;
    m_viewSwitch->SetSelected(chart ? kChartSegment : kTextSegment);
    connect(m_viewSwitch, &KsSegmentSwitch::Changed, this, [this](int index) {
        ShowView(index == kChartSegment);
        ConfigStore::Instance().SetString(IniKeys::kAppSection, IniKeys::kContractView,
                                          index == kChartSegment ? IniKeys::kContractViewChart
                                                                 : IniKeys::kContractViewText);
    });
    ShowView(chart);
    m_autoRefresh = ReadAutoRefresh();

    Layout();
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
    if (auto* field = Item<QLineEdit>(IDC_CONTRACT_CODE))
        field->setText(code);
    if (auto* period = Item<QComboBox>(IDC_CONTRACT_PERIOD))
        period->setCurrentIndex(0);
    OnQuery();
}

bool CVelContractPage::ChartShown() const
{
    return m_viewSwitch->Selected() == kChartSegment;
}

void CVelContractPage::ShowView(bool chart)
{
    m_chart->setVisible(chart);
    if (auto* output = Item(IDC_CONTRACT_OUTPUT))
        output->setVisible(!chart);
}

void CVelContractPage::OnQuery()
{
    VelProgressText::InStatusBar(QString::fromUtf8("正在查询 K 线 / 分时..."));
    RunHistoryQuery();
    KsStatusBar::SetCurrentMessage(QString::fromUtf8("查询完成"));
}

void CVelContractPage::RunHistoryQuery()
{
    auto* output = Item<QPlainTextEdit>(IDC_CONTRACT_OUTPUT);
    auto show = [output](const std::string& text) {
        if (output)
            output->setPlainText(QString::fromStdString(text));
    };
    // A query without data says so in both views.
    auto fail = [this, &show](const std::string& text) {
        show(text);
        m_history->ShowMessage(text);
    };

    auto* codeField = Item<QLineEdit>(IDC_CONTRACT_CODE);
    const std::string code = codeField ? VelFieldText::Trimmed(codeField->text()).toStdString() : std::string();
    if (code.empty()) {
        fail(VelHistoryReport::kNoCode);
        return;
    }

    const auto* period = Item<QComboBox>(IDC_CONTRACT_PERIOD);
    const int index = period && period->currentIndex() >= 0 ? period->currentIndex() : 0;

    const SessionRecord& session = SessionRecord::Instance();
    if (index == VelHistoryReport::kIntradayIndex) {
        m_history->BeginMinute(code);
        const EngineApi::EngineReply reply = EngineApi::RequestMinute(session, code);
        if (reply.kind != EngineApi::EngineReply::Answered) {
            fail(VelHistoryReport::QueryFailed(reply.error));
            return;
        }
        const std::vector<EngineApi::MinutePoint> points = EngineApi::ReadPoints(reply.body);
        if (points.empty()) {
            fail(VelHistoryReport::NoMinute(EngineApi::ReadError(reply.body)));
            return;
        }
        show(VelHistoryReport::MinuteReport(points));
        m_history->ShowMinute(points);
        return;
    }

    const auto* countField = Item<QLineEdit>(IDC_CONTRACT_COUNT);
    const int count = VelHistoryReport::BarCount(countField ? countField->text().toStdString() : std::string());
    const EngineApi::EngineReply reply =
        EngineApi::RequestKLine(session, code, VelHistoryReport::PeriodCode(index), count);
    if (reply.kind != EngineApi::EngineReply::Answered) {
        fail(VelHistoryReport::QueryFailed(reply.error));
        return;
    }
    const std::vector<EngineApi::KLineBar> bars = EngineApi::ReadBars(reply.body);
    if (bars.empty()) {
        fail(VelHistoryReport::NoKLine(EngineApi::ReadError(reply.body)));
        return;
    }
    show(VelHistoryReport::KLineReport(bars));
    m_history->ShowKLine(code, index, count, bars);
}

void CVelContractPage::resizeEvent(QResizeEvent* event)
{
    KsPageBase::resizeEvent(event);
    Layout();
}

void CVelContractPage::Layout()
{
    const int w = width();
    const int h = height();
    // The three labels share the id -1, so they are found by their order.
    VelPageLayout::Place(DialogItem::Label(this, 0), 8, 12, 30, 18);
    // The drop-down list opens as a pop-up of its own, so the box keeps
    // the closed height of its font.
    if (auto* period = Item<QComboBox>(IDC_CONTRACT_PERIOD))
        VelPageLayout::Place(period, 34, 9, 86, period->sizeHint().height());
    VelPageLayout::Place(DialogItem::Label(this, 1), 126, 12, 30, 18);
    VelPageLayout::Place(Item(IDC_CONTRACT_CODE), 152, 9, 84, 24);
    VelPageLayout::Place(DialogItem::Label(this, 2), 242, 12, 30, 18);
    VelPageLayout::Place(Item(IDC_CONTRACT_COUNT), 268, 9, 44, 24);
    VelPageLayout::Place(Item(IDC_CONTRACT_QUERY), 318, 8, 64, 26);
    VelPageLayout::Place(m_viewSwitch, 390, 8, 96, 26);
    VelPageLayout::Place(Item(IDC_CONTRACT_NOTE), 494, 12, w - 502, 18);
    // The chart and the report share the output area; one of them shows.
    VelPageLayout::Place(Item(IDC_CONTRACT_OUTPUT), 8, 42, w - 16, h - 50);
    VelPageLayout::Place(m_chart, 8, 42, w - 16, h - 50);
}
