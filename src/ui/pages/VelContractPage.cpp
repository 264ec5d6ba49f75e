/*
 * Queries K-line or intraday data for one code and shows the result both as report text and as a
 * chart, with a switch choosing which is visible. The ways to start a query meet in
 * RunHistoryQuery, which numbers it; Ask sends the request, drops a reply whose number is no
 * longer current, and passes the entries on for display. The view and the side panel's fold state
 * are kept in the configuration. The page takes up a changed fold state when the configuration
 * reports the write, not at the click.
 */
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
#include "ui/kit/KsButton.h"
#include "ui/kit/KsChart.h"
#include "ui/kit/KsSegmentSwitch.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelHistoryChart.h"
#include "ui/pages/VelHistoryReport.h"
#include "ui/pages/VelProgressText.h"
#include "ui/pages/VelSecurityPanel.h"
#include "ui/pages/VelTicksList.h"
#include "ui/platform/VelConfigChanges.h"
#include "ui/platform/VelFieldText.h"
#include "ui/requests/VelRequests.h"
#include "ui/res/DialogTemplates.h"
#include "ui/res/ResourceIds.h"

namespace {

// These two values must match the order of the labels given to m_viewSwitch.
constexpr int kChartSegment = 0;
constexpr int kTextSegment = 1;

// The places of the output area's views for the page's reference size. The
// report has the area whole; beside the chart, the panel takes the right
// side and a narrow fold button stands between them (at the right edge once
// the panel is folded).
constexpr LayoutRule kChartBesidePanel{8, 42, 396, 588, LayoutRule::TopLeft, LayoutRule::Fill};
// Beside the panel the chart ends at 8 + 396 = 404, the fold button covers 408 to 418 and the
// panel 420 to 652. Alone, the chart ends at 638 and the button covers 642 to 652, so the right
// edge stays the same.
constexpr LayoutRule kChartAlone{8, 42, 630, 588, LayoutRule::TopLeft, LayoutRule::Fill};
constexpr LayoutRule kPanel{420, 42, 232, 588, LayoutRule::TopRight, LayoutRule::Down};
constexpr LayoutRule kFoldBesidePanel{408, 42, 10, 44, LayoutRule::TopRight};
constexpr LayoutRule kFoldAlone{642, 42, 10, 44, LayoutRule::TopRight};

bool ReadAutoRefresh()
{
    return ConfigStore::Instance().GetBool(IniKeys::kAutoRefresh);
}

} // namespace

CVelContractPage::CVelContractPage(QWidget* parent)
    : KsPageBase(parent, FindDialogTemplate(IDD_CONTRACT_PAGE))
{
    // The page sets itself up here, unlike a plain KsPageBase in the alert dialogs, whose owner
    // makes this call. A second call would create the chart, switch, panel and fold button again.
    OnInitDialog();
}

// Defaulted here, where VelHistoryChart is a complete type, which m_history needs to delete it.
CVelContractPage::~CVelContractPage() = default;

// Controls from the template may be null and are checked before use. The chart, switch, panel and
// fold button are created here and used unchecked elsewhere, so they must all exist before
// ShowView runs.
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
        // Added in index order, so the box's index can be compared with kIntradayIndex and passed
        // to PeriodCode as it is.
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
    m_panel = new VelSecurityPanel(this);
    DialogItem::SetId(m_panel, IDC_CONTRACT_PANEL);
    connect(m_panel, &VelSecurityPanel::OrderRequested, this, &CVelContractPage::OrderRequested);
    m_fold = new QPushButton(this);
    DialogItem::SetId(m_fold, IDC_CONTRACT_FOLD);
    // A click on the button leaves the keyboard focus where it was.
    m_fold->setFocusPolicy(Qt::NoFocus);
    KsButton::Attach(m_fold, false);
    connect(m_fold, &QPushButton::clicked, this,
            [this] { ConfigStore::Instance().SetInt(IniKeys::kSecurityPanel, m_panelShown ? 0 : 1); });
    // The page follows every write of the choice, its own button's as well.
    connect(&VelConfigChanges::Instance(), &VelConfigChanges::Written, this,
            [this](const std::string& section, const std::string& key, const std::string& value) {
                if (IniKeys::kSecurityPanel.Is(section, key))
                    FollowPanelChoice(ConfigStore::BoolOf(value));
            });
    SetLayoutRule(m_viewSwitch, {390, 8, 96, 26});
    // Anything but "text" shows the chart.
    const bool chart = ConfigStore::Instance().GetString(IniKeys::kContractView)
        != IniKeys::kContractViewText;
    // Selected before Changed is connected, so restoring the stored view cannot reach ChooseView
    // and write it back.
    m_viewSwitch->SetSelected(chart ? kChartSegment : kTextSegment);
    connect(m_viewSwitch, &KsSegmentSwitch::Changed, this, [this](int index) { ChooseView(index == kChartSegment); });
    // Must be read before ShowView, which passes it on to FollowPanelChoice.
    m_panelShown = ConfigStore::Instance().GetInt(IniKeys::kSecurityPanel) != 0;
    ShowView(chart);
    m_autoRefresh = ReadAutoRefresh();

    LayOutControls();
    return true;
}

void CVelContractPage::OnPageActivated()
{
    // OnTick uses this copy, so a changed setting takes effect when the page is next activated.
    m_autoRefresh = ReadAutoRefresh();
    if (m_panel->isVisible())
        m_panel->Refresh();
}

void CVelContractPage::OnTick()
{
    // The setting governs the chart alone; the panel is refreshed on each tick while it is
    // visible.
    if (m_autoRefresh && ChartShown())
        m_history->Tick();
    if (m_panel->isVisible())
        m_panel->Refresh();
}

// Sets the period back to the first entry before querying, whereas ShowCode keeps the one chosen.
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
    // Leaving intraday goes to the first entry, not to the period shown before it.
    m_period->setCurrentIndex(m_period->currentIndex() == VelHistoryReport::kIntradayIndex ? 0 : VelHistoryReport::kIntradayIndex);
    OnQuery();
}

bool CVelContractPage::ChartShown() const
{
    // Asks the switch and not the chart's visibility, so the answer also holds while the whole
    // page is hidden.
    return m_viewSwitch->Selected() == kChartSegment;
}

// Unfolds the panel by writing the setting, as the fold button does, and switches to the chart
// because the panel is hidden beside the report.
void CVelContractPage::ShowPanel()
{
    if (!m_panelShown)
        ConfigStore::Instance().SetInt(IniKeys::kSecurityPanel, 1);
    if (!ChartShown())
        ChooseView(true);
}

void CVelContractPage::FocusTrades()
{
    ShowPanel();
    if (!m_panel->IsIndex())
        m_panel->Trades()->setFocus(Qt::ShortcutFocusReason);
}

void CVelContractPage::ChooseView(bool chart)
{
    // The switch has to be set first: ShowView reaches FollowPanelChoice, which reads it through
    // ChartShown.
    m_viewSwitch->SetSelected(chart ? kChartSegment : kTextSegment);
    ShowView(chart);
    ConfigStore::Instance().SetString(IniKeys::kContractView,
                                      chart ? IniKeys::kContractViewChart : IniKeys::kContractViewText);
}

void CVelContractPage::ShowView(bool chart)
{
    m_chart->setVisible(chart);
    if (m_output)
        m_output->setVisible(!chart);
    // The panel and its button depend on the view too, so they are worked out again although the
    // choice itself is unchanged.
    FollowPanelChoice(m_panelShown);
}

// Applies the fold state together with the current view. With the report showing, the panel stays
// hidden even when shown is true, but m_panelShown keeps the choice, so the panel returns with the
// chart.
void CVelContractPage::FollowPanelChoice(bool shown)
{
    m_panelShown = shown;
    SetLayoutRule(m_chart, shown ? kChartBesidePanel : kChartAlone);
    SetLayoutRule(m_panel, kPanel);
    SetLayoutRule(m_fold, shown ? kFoldBesidePanel : kFoldAlone);
    const bool chart = ChartShown();
    m_fold->setVisible(chart);
    m_fold->setText(shown ? QStringLiteral("›") : QStringLiteral("‹"));
    m_fold->setToolTip(shown ? QStringLiteral("收起证券信息面板") : QStringLiteral("显示证券信息面板"));
    // Noted before the change so that the panel is refreshed only when it appears. While hidden it
    // gets no refresh from OnTick, and its contents may be old.
    const bool wasShown = m_panel->isVisible();
    m_panel->setVisible(chart && shown);
    LayOutControls();
    if (!wasShown && m_panel->isVisible())
        m_panel->Refresh();
}

void CVelContractPage::OnQuery()
{
    VelProgressText::InStatusBar(QString::fromUtf8("正在查询 K 线 / 分时..."));
    RunHistoryQuery([] { KsStatusBar::SetCurrentMessage(QString::fromUtf8("查询完成")); });
}

// done marks the end of the query, also after a failure or an empty code. A query overtaken by a
// newer one ends in Ask without calling it.
void CVelContractPage::RunHistoryQuery(Done done)
{
    // Counted before the code is checked, so even a query with an empty code makes a reply still
    // under way outdated, and that reply cannot replace the message.
    ++m_queries;
    m_history->BeginQuery();

    const std::string code = m_code ? VelFieldText::Trimmed(m_code->text()).toStdString() : std::string();
    m_panel->ShowCode(QString::fromStdString(code));
    if (code.empty()) {
        Fail(VelHistoryReport::kNoCode);
        done();
        return;
    }

    // An empty selection has index -1 and counts as the first period.
    const int index = m_period && m_period->currentIndex() >= 0 ? m_period->currentIndex() : 0;
    if (index == VelHistoryReport::kIntradayIndex) {
        // The request is handed over as a callback for m_history to start, so it holds its own
        // code and done instead of referring to the locals here.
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
            // The report is written even while the chart is showing, so changing the view needs no
            // new query.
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
            // done goes along to the chart here, while the intraday path calls it directly.
            m_history->ShowKLine(code, index, count, bars, std::move(done));
        },
        std::move(done));
}

// Sends a request and sorts its reply: outdated, failed, without entries, or ready to show. read
// turns the body into entries, noData words the message when there are none, and show displays
// them and takes over done.
template <class Entry>
void CVelContractPage::Ask(NetRequest request, std::vector<Entry> (*read)(const std::string&),
                           std::string (*noData)(const std::string&), Shows<Entry> show, Done done)
{
    VelRequests::UserEngine(this, std::move(request),
                            [this, query = m_queries, read, noData, show = std::move(show),
                             done = std::move(done)](const EngineApi::EngineReply& reply) {
                                // query is the number at sending. If query 5 starts while 4 is
                                // under way, the reply to 4 finds 4 != 5 and leaves the page as it
                                // is.
                                if (query != m_queries)
                                    return;
                                if (reply.kind != EngineApi::EngineReply::Answered) {
                                    Fail(VelHistoryReport::QueryFailed(reply.error));
                                    done();
                                    return;
                                }
                                const std::vector<Entry> entries = read(reply.body);
                                // An empty list may also mean that the body carries an error, so
                                // its error text is passed to noData.
                                if (entries.empty()) {
                                    Fail(noData(EngineApi::ReadError(reply.body)));
                                    done();
                                    return;
                                }
                                show(entries, done);
                            });
}

// Writes to both views, so the message is there whichever one is showing.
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

