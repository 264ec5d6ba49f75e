/*
 * Shows a copy of the shared alerts in a grid and lets the user re-arm or delete the selected one.
 * The buttons change only the shared alerts; their Changed signal then leads to Fill, which copies
 * the list afresh, resets the grid and puts the selection back. The selected row number serves as
 * the index into both the copy and the shared list, so the copy has to keep the list's order.
 */
#include "ui/pages/VelAlertListDlg.h"

#include <QPushButton>

#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsPageBase.h"
#include "ui/requests/VelAlerts.h"
#include "ui/res/DialogTemplates.h"
#include "ui/res/ResourceIds.h"

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Each column sorts by the same text its cell shows, so conditions are ordered as text and not by
// their price.
constexpr KsGridColumn<PriceAlert> kColumns[] = {
    {"代码", Qt::AlignLeft, 96, [](const PriceAlert& a) { return Text(a.code); }, nullptr,
     [](const PriceAlert& a) { return KsGridSortKey::Text(Text(a.code)); }},
    {"条件", Qt::AlignLeft, 130, [](const PriceAlert& a) { return Text(a.Condition()); }, nullptr,
     [](const PriceAlert& a) { return KsGridSortKey::Text(Text(a.Condition())); }},
    {"状态", Qt::AlignLeft, 240, CVelAlertListDlg::StateText, nullptr,
     [](const PriceAlert& a) { return KsGridSortKey::Text(CVelAlertListDlg::StateText(a)); }},
};

} // namespace

CVelAlertListDlg::CVelAlertListDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_table(kColumns)
{
    setWindowTitle(QStringLiteral("价格预警"));
    m_body = new KsPageBase(this, FindDialogTemplate(IDD_ALERT_LIST));
    m_body->OnInitDialog();
    KsApplyPageStyle(m_body, m_buttons, IDC_ALERTS_CLOSE);
    m_grid = KsGridCtrl::FromWindow(m_body->Item(IDC_ALERTS_GRID));
    m_rearm = m_body->Item<QPushButton>(IDC_ALERTS_REARM);
    m_delete = m_body->Item<QPushButton>(IDC_ALERTS_DELETE);
    if (m_grid) {
        m_grid->SetRecords(m_table);
        m_grid->Setup(QStringLiteral("暂无预警：在行情列表的右键菜单中设置预警…"));
        connect(m_grid, &KsGridCtrl::SelectionChanged, this, &CVelAlertListDlg::EnableButtons);
    }
    VelAlerts& alerts = VelAlerts::Shared();
    // Asks the grid at the moment of the click, since rows may have moved since the dialog opened;
    // -1 means no grid or no selection.
    const auto selected = [this] { return m_grid ? m_grid->SelectedRow() : -1; };
    if (m_rearm)
        connect(m_rearm, &QPushButton::clicked, this, [&alerts, selected] {
            if (selected() >= 0)
                alerts.Rearm(static_cast<size_t>(selected()));
        });
    if (m_delete)
        connect(m_delete, &QPushButton::clicked, this, [&alerts, selected] {
            if (selected() >= 0)
                alerts.Remove(static_cast<size_t>(selected()));
        });
    if (auto* close = m_body->Item<QPushButton>(IDC_ALERTS_CLOSE))
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(&alerts, &VelAlerts::Changed, this, &CVelAlertListDlg::Fill);
    // Changed reports only later changes, so the first filling is done by hand.
    Fill();
    m_body->show();
    setFixedSize(m_body->size());
}

// The grid reads the records while its view goes: the body, and the grid
// with it, must go before the records do.
CVelAlertListDlg::~CVelAlertListDlg()
{
    delete m_body;
}

// Returns at once, as open() does not wait for an answer. The dialog deletes itself after
// finished, through the event loop, so the caller must not delete it or keep the pointer beyond
// that.
CVelAlertListDlg* CVelAlertListDlg::Open(QWidget* parent)
{
    auto* dialog = new CVelAlertListDlg(parent);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->open();
    return dialog;
}

QString CVelAlertListDlg::StateText(const PriceAlert& alert)
{
    return alert.fired ? QStringLiteral("已触发 %1 · %2").arg(Text(alert.firedAt), Text(alert.PriceText(alert.firedPrice)))
                       : QStringLiteral("等待");
}

void CVelAlertListDlg::Fill()
{
    if (!m_grid)
        return;
    // The selection stays on its row: a re-armed alert keeps its place,
    // a deleted one hands it to the next.
    const int selected = m_grid->SelectedRow();
    m_table.Records() = VelAlerts::Shared().List().Items();
    m_grid->RecordsReset();
    // With the last of three rows deleted, selected is 2 and RowCount is 2, so row 1 is selected.
    // An emptied list selects nothing.
    if (selected >= 0 && m_grid->RowCount() > 0)
        m_grid->SelectRow(std::min(selected, m_grid->RowCount() - 1));
    // Re-arming changes a row's state without moving the selection, so SelectionChanged alone
    // would not be enough to update the buttons.
    EnableButtons();
}

void CVelAlertListDlg::EnableButtons()
{
    const int row = m_grid ? m_grid->SelectedRow() : -1;
    const std::vector<PriceAlert>& items = m_table.Records();
    // Guards the indexing below: a row of -1 or one past the copied records disables both buttons.
    // Re-arming also needs an alert that has fired.
    const bool any = row >= 0 && row < static_cast<int>(items.size());
    if (m_rearm)
        m_rearm->setEnabled(any && items[static_cast<size_t>(row)].fired);
    if (m_delete)
        m_delete->setEnabled(any);
}
