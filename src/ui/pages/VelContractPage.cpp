#include "ui/pages/VelContractPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "ResourceIds.h"
#include "app/SessionRecord.h"
#include "net/EngineApi.h"
#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelFieldText.h"
#include "ui/pages/VelHistoryReport.h"
#include "ui/pages/VelPageLayout.h"
#include "ui/pages/VelProgressText.h"

CVelContractPage::CVelContractPage(QWidget* parent)
    : KsPageBase(parent, IDD_CONTRACT_PAGE)
{
    OnInitDialog();
}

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

    Layout();
    return true;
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

    auto* codeField = Item<QLineEdit>(IDC_CONTRACT_CODE);
    const std::string code = codeField ? VelFieldText::Trimmed(codeField->text()).toStdString() : std::string();
    if (code.empty()) {
        show(VelHistoryReport::kNoCode);
        return;
    }

    const auto* period = Item<QComboBox>(IDC_CONTRACT_PERIOD);
    const int index = period && period->currentIndex() >= 0 ? period->currentIndex() : 0;

    const SessionRecord& session = SessionRecord::Instance();
    std::string body;
    std::string error;
    if (index == VelHistoryReport::kIntradayIndex) {
        if (!EngineApi::RequestMinute(session, code, body, error)) {
            show(VelHistoryReport::QueryFailed(error));
            return;
        }
        const std::vector<EngineApi::MinutePoint> points = EngineApi::ReadPoints(body);
        show(points.empty() ? VelHistoryReport::NoMinute(EngineApi::ReadError(body))
                            : VelHistoryReport::MinuteReport(points));
        return;
    }

    const auto* countField = Item<QLineEdit>(IDC_CONTRACT_COUNT);
    const int count = VelHistoryReport::BarCount(countField ? countField->text().toStdString() : std::string());
    if (!EngineApi::RequestKLine(session, code, VelHistoryReport::PeriodCode(index), count, body, error)) {
        show(VelHistoryReport::QueryFailed(error));
        return;
    }
    const std::vector<EngineApi::KLineBar> bars = EngineApi::ReadBars(body);
    show(bars.empty() ? VelHistoryReport::NoKLine(EngineApi::ReadError(body))
                      : VelHistoryReport::KLineReport(bars));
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
    VelPageLayout::Place(Item(IDC_CONTRACT_NOTE), 390, 12, w - 398, 18);
    VelPageLayout::Place(Item(IDC_CONTRACT_OUTPUT), 8, 42, w - 16, h - 50);
}
