/*
 * Keeps the watchlist as two parallel lists, the codes in m_watchCodes and their records in
 * m_table, and fills the records from quote replies. Adding, removing and moving change both at
 * the same index, tell the grid, set m_reapply and save the codes. RefreshQuotes sends the codes,
 * with background ones when carried; the network worker reads the body, and OnQuoteReply passes
 * the result to ApplyQuotes or reports the failure. A forced refresh that cannot be sent waits in
 * m_forcePending for a later reply.
 */
#include "ui/pages/VelQuotePage.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTime>

#include <algorithm>
#include <vector>

#include "api/SecurityCode.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelAlertDlg.h"
#include "ui/pages/VelAlertListDlg.h"
#include "ui/pages/VelCellFormat.h"
#include "ui/pages/VelGridColumnsKept.h"
#include "ui/pages/VelQuoteColumns.h"
#include "ui/platform/VelConfigChanges.h"
#include "ui/platform/VelFieldText.h"
#include "ui/requests/VelAlerts.h"
#include "ui/requests/VelBackgroundQuotes.h"
#include "ui/requests/VelRequests.h"
#include "ui/res/DialogTemplates.h"
#include "ui/res/ResourceIds.h"

namespace {

// The background request slot of the watchlist's refresh.
constexpr char kQuoteSlot[] = "quote";

const QString kEmptyGridText = QStringLiteral("输入股票代码（如 600000、300905、sh688981）后点“查询”或“加自选”");
const QString kEmptyListText = QStringLiteral("自选为空：输入代码后点“查询”或“加自选”");

} // namespace

CVelQuotePage::CVelQuotePage(QWidget* parent)
    : KsPageBase(parent, FindDialogTemplate(IDD_QUOTE_PAGE)), m_table(VelQuoteColumns::Table())
{
    OnInitDialog();
}

bool CVelQuotePage::OnInitDialog()
{
    KsPageBase::OnInitDialog();
    KsApplyPageStyle(this, m_buttons, IDC_QUOTE_QUERY);

    m_code = Item<QLineEdit>(IDC_QUOTE_CODE);
    m_query = Item<QPushButton>(IDC_QUOTE_QUERY);
    m_add = Item<QPushButton>(IDC_QUOTE_ADD);
    m_status = Item<QLabel>(IDC_QUOTE_STATUS);
    m_gridWindow = Item(IDC_QUOTE_GRID);

    m_grid = KsGridCtrl::FromWindow(m_gridWindow);
    if (m_grid) {
        m_grid->SetRecords(m_table);
        m_grid->Setup(kEmptyGridText);
        // 代码 and 名称 say which row is which, however far it scrolls.
        m_grid->SetFrozenColumns(2);
        m_grid->SetTitle(QStringLiteral("自选行情"));
        VelGridColumnsKept::Keep(*m_grid, QStringLiteral("quote"));
        m_grid->SetSortable(true);
        connect(m_grid, &KsGridCtrl::RowDoubleClicked, this, &CVelQuotePage::RequestHistory);
        m_grid->SetRowKeys({Qt::Key_Return, Qt::Key_Enter, Qt::Key_Delete});
        // Return and Enter share the else branch; a key added to SetRowKeys would land there too
        // unless it gets a branch of its own.
        connect(m_grid, &KsGridCtrl::RowKeyPressed, this, [this](int row, int key) {
            if (key == Qt::Key_Delete)
                RemoveWatchCode(row);
            else
                RequestHistory(row);
        });
        connect(m_grid, &KsGridCtrl::ContextMenuRequested, this, &CVelQuotePage::FillRowMenu);
    }

    // Read once here; from then on the Written signal keeps the flag current. The handler has to
    // compare section and key, since the signal passes both along with the value.
    m_autoRefresh = ConfigStore::Instance().GetBool(IniKeys::kAutoRefresh);
    connect(&VelConfigChanges::Instance(), &VelConfigChanges::Written, this,
            [this](const std::string& section, const std::string& key, const std::string& value) {
                if (IniKeys::kAutoRefresh.Is(section, key))
                    SetAutoRefresh(ConfigStore::BoolOf(value));
            });
    // Runs after the grid has been given m_table, so that the RecordsReset inside reaches it and
    // the stored codes show at once.
    LoadWatchCodes();

    if (m_query)
        connect(m_query, &QPushButton::clicked, this, &CVelQuotePage::OnQuery);
    if (m_add)
        connect(m_add, &QPushButton::clicked, this, &CVelQuotePage::OnAddToWatchlist);
    // The side card tells the user to press Enter or 查询 after the code.
    if (m_code)
        connect(m_code, &QLineEdit::returnPressed, this, &CVelQuotePage::OnQuery);

    LayOutControls();
    return true;
}

void CVelQuotePage::OnPageActivated()
{
    RefreshQuotes(true);
}

// The check for an empty list is made here too: RefreshQuotes would otherwise write the empty-list
// text on the status line again at each tick.
void CVelQuotePage::OnTick()
{
    if (m_autoRefresh && !m_watchCodes.Empty())
        RefreshQuotes(false);
}

void CVelQuotePage::SetAutoRefresh(bool on)
{
    m_autoRefresh = on;
}

bool CVelQuotePage::AutoRefresh() const
{
    return m_autoRefresh;
}

void CVelQuotePage::LoadWatchCodes()
{
    m_watchCodes.Load(ConfigStore::Instance().GetString(IniKeys::kWatchCodes));
    std::vector<VelQuoteRecord>& records = m_table.Records();
    records.clear();
    // The rows are built from what the list holds after Load, not from the stored string, so that
    // row i and code i agree whatever Load makes of the string.
    for (const std::string& code : m_watchCodes.Codes())
        records.emplace_back(code);
    if (m_grid)
        m_grid->RecordsReset();
}

bool CVelQuotePage::AddWatchCode(const QString& code)
{
    // Add refuses a code that is already listed. Nothing has changed then and nothing needs
    // saving, which counts as success.
    if (!m_watchCodes.Add(code.toStdString()))
        return true;
    m_table.Records().emplace_back(code.toStdString());
    if (m_grid)
        m_grid->RecordInserted(m_table.Count() - 1);
    // The new row is still blank. Without this flag, a reply with the same bytes as the last one
    // could be skipped and leave it so.
    m_reapply = true;
    return SaveWatchCodes();
}

void CVelQuotePage::RemoveWatchCode(int row)
{
    // Taken before the removal, because the message below names the code and the list no longer
    // has it by then.
    const QString code = row >= 0 && row < m_watchCodes.Size() ? QString::fromStdString(m_watchCodes.Codes()[row]) : QString();
    if (!m_watchCodes.Remove(row))
        return;
    m_table.Records().erase(m_table.Records().begin() + row);
    if (m_grid)
        m_grid->RecordRemoved(row);
    m_reapply = true;
    const bool saved = SaveWatchCodes();
    // An empty list sends no further request, so no reply would come to replace the old counts on
    // the status line.
    if (m_watchCodes.Empty())
        SetStatusLine(kEmptyListText);
    KsStatusBar::SetCurrentMessage(
        saved ? QStringLiteral("已删除自选：%1（共 %2 支）").arg(code, QString::number(m_watchCodes.Size()))
              : SaveFailedText());
}

void CVelQuotePage::MoveWatchCode(int row, int to)
{
    if (!m_grid)
        return;
    m_grid->SortBy(-1, KsGridSort::None);
    if (!m_watchCodes.Move(row, to))
        return;
    // The records between shift by one towards `row`'s place, as the
    // list's entries did.
    std::vector<VelQuoteRecord>& records = m_table.Records();
    // Moving row 1 to 3 turns A B C D into A C D B: B leaves the front of the range and comes
    // last. The other branch does the reverse: row 3 to 1 gives A D B C. The end of each range is
    // one past the higher row, as std::rotate expects.
    if (row < to)
        std::rotate(records.begin() + row, records.begin() + row + 1, records.begin() + to + 1);
    else
        std::rotate(records.begin() + to, records.begin() + row, records.begin() + row + 1);
    // Rows outside the two ends have kept their records, so only this stretch is reported.
    m_grid->RecordsChanged(std::min(row, to), std::max(row, to));
    m_grid->SelectRow(to);
    m_reapply = true;
    if (!SaveWatchCodes())
        KsStatusBar::SetCurrentMessage(SaveFailedText());
}

bool CVelQuotePage::SaveWatchCodes()
{
    return ConfigStore::Instance().SetString(IniKeys::kWatchCodes, m_watchCodes.Joined());
}

QString CVelQuotePage::SaveFailedText()
{
    return QStringLiteral("自选保存失败：无法写入配置文件");
}

// An engine that answers 413 or 414 runs (the navigation bar says so): it
// refused a request too large for it, and the list is what to shorten.
QString CVelQuotePage::FailureText(const EngineApi::EngineReply& reply)
{
    if (reply.kind == EngineApi::EngineReply::Refused && (reply.status == 413 || reply.status == 414))
        return QStringLiteral("自选代码过多，行情引擎拒绝了请求（http %1）").arg(reply.status);
    // The text for every other failure, a refusal with a different status included.
    return QStringLiteral("行情引擎未连接（KseServiceHost 服务未运行）");
}

void CVelQuotePage::RefreshQuotes(bool force)
{
    if (!m_grid)
        return;
    if (m_watchCodes.Empty()) {
        SetStatusLine(kEmptyListText);
        return;
    }

    // A waiting forced refresh lends its force to whichever refresh comes next, so a plain tick
    // that gets through first does its work.
    force = force || m_forcePending;
    // Decided once and handed to the reply handler. The page may be hidden or auto refresh
    // switched off before the reply arrives, and the handler must go by what the request really
    // held.
    const bool carried = CarriesBackgroundQuotes();
    // A copy, since background codes are added to it. They go behind the watchlist's own, which
    // keeps the asked order equal to the row order that ApplyQuotes tries first.
    std::vector<std::string> codes = m_watchCodes.Codes();
    if (carried) {
        for (const std::string& code : m_background->Codes()) {
            if (!m_watchCodes.Contains(code))
                codes.push_back(code);
        }
    }
    const SessionRecord& session = SessionRecord::Instance();
    // The first lambda runs on the network worker, so it holds the reader by shared pointer and
    // the address by value and touches no member of the page. The second gets the result as
    // std::any and works on the page.
    const bool sent = VelRequests::EngineRead(
        this, EngineApi::QuotesRequest(session, codes),
        [reader = m_replyReader, base = session.EngineBaseUrl()](const std::string& body) {
            return std::any(reader->Read(base, body));
        },
        [this, force, carried](const EngineApi::EngineReply& reply, std::any& read) {
            OnQuoteReply(reply, read, force, carried);
        },
        kQuoteSlot);
    // Sending clears the flag, and a refusal keeps it only for a forced refresh. A tick that is
    // refused while nothing waits leaves it false and is simply dropped.
    m_forcePending = force && !sent;
    if (!sent)
        return;
    // Replies for another address are dropped by the request layer; those
    // still counted are for the address the session has now.
    if (m_dueBase != session.EngineBaseUrl()) {
        m_dueBase = session.EngineBaseUrl();
        m_repliesDue = 0;
    }
    ++m_repliesDue;
}

// The count alone is not enough: after a change of address it still holds the old requests until
// the next send resets it.
bool CVelQuotePage::Refreshing() const
{
    return m_repliesDue > 0 && m_dueBase == SessionRecord::Instance().EngineBaseUrl();
}

void CVelQuotePage::CarryAlong(VelBackgroundQuotes* background)
{
    m_background = background;
}

bool CVelQuotePage::CarriesBackgroundQuotes() const
{
    return m_background && m_grid && isVisible() && m_autoRefresh && !m_watchCodes.Empty();
}

void CVelQuotePage::OnQuoteReply(const EngineApi::EngineReply& reply, const std::any& read, bool force, bool carried)
{
    // Counted down for failures as well as answers, before either is handled, so that Refreshing
    // is already right for whatever runs below.
    --m_repliesDue;
    if (reply.kind != EngineApi::EngineReply::Answered) {
        if (carried)
            m_background->Undelivered();
        // The text is written when the failure begins or changes, so what
        // other actions write on the line stays while it lasts.
        const QString failure = FailureText(reply);
        // The first failed tick writes the text, and the following ones with the same text write
        // nothing. A forced refresh writes it regardless, so a user's own request gets a visible
        // result.
        if (force || failure != m_failureShown) {
            m_failureShown = failure;
            SetStatusLine(failure);
        }
        m_engineOnline = false;
    } else {
        // The pointer form of any_cast gives null on another type instead of throwing; a default
        // Reading then takes its place.
        const auto* reading = std::any_cast<VelQuoteReplyReader::Reading>(&read);
        ApplyQuotes(reading ? *reading : VelQuoteReplyReader::Reading(), force, carried);
    }
    // Checked after failures too. If this send is refused again, the flag stays set and the next
    // reply tries once more.
    if (m_forcePending)
        RefreshQuotes(true);
}

void CVelQuotePage::ApplyQuotes(const VelQuoteReplyReader::Reading& reading, bool force, bool carried)
{
    m_failureShown.clear();
    // Saved before the flag is set, because the test below asks whether the engine was online
    // before this reply.
    const bool wasOnline = m_engineOnline;
    m_engineOnline = true;
    // A market that is not moving answers the same bytes every second: no
    // cell to touch. An engine that is back after a failure is applied all
    // the same, or the offline text would stay.
    if (!force && wasOnline && reading.same && !m_reapply)
        return;
    if (carried) {
        if (reading.items)
            m_background->Deliver(*reading.items);
        else
            m_background->Undelivered();
    }
    // A body without readable items leaves the rows with their earlier quotes. m_reapply is
    // cleared only after this point, so the next good reply is still applied in full.
    if (!reading.items)
        return;
    m_reapply = false;

    const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    // Announced before the first record is touched; RecordsChanged closes the update after the
    // loop.
    m_grid->RecordsChanging();
    // An engine may answer one code twice, under two spellings: a row
    // counts once.
    std::vector<bool> rowUpdated(m_watchCodes.Size());
    std::vector<VelQuoteRecord>& records = m_table.Records();
    const std::vector<std::string>& codes = m_watchCodes.Codes();
    // Start values for an empty range, so that the first row found sets both ends. If only rows 0
    // and 2 of three are answered, the range reported is 0 to 2.
    int first = m_watchCodes.Size();
    int last = -1;
    int next = 0;
    for (const EngineApi::QuoteItem& item : *reading.items) {
        // The engine answers in the order it was asked, mostly in the
        // spelling it was asked: the row after the last one found is
        // tried first, and an exact match is that row, as the lookup by
        // key would find it.
        const bool inTurn = next < m_watchCodes.Size() && codes[next] == item.code;
        // For the codes A B C and the answers A C, A matches row 0 and next becomes 1. C differs
        // from B, so the lookup finds row 2 and next becomes 3, which is why the line above checks
        // the size before it indexes.
        const int row = inTurn ? next : m_watchCodes.IndexOf(item.code);
        // Carried background codes end here, as does anything else the list lacks; next stays
        // where it was.
        if (row < 0)
            continue;
        next = row + 1;
        // Rows that get no item keep their last quote along with its old time, which shows how
        // fresh each one is.
        VelQuoteRecord& record = records[row];
        record.quoted = true;
        record.item = item;
        record.time = now;
        rowUpdated[row] = true;
        first = std::min(first, row);
        last = std::max(last, row);
    }
    m_grid->RecordsChanged(first, last);
    const auto updated = std::count(rowUpdated.begin(), rowUpdated.end(), true);
    SetStatusLine(QStringLiteral("行情引擎在线 · 自选 %1 支 · 已更新 %2 支")
                      .arg(QString::number(m_watchCodes.Size()), QString::number(updated)));
}

void CVelQuotePage::OnQuery()
{
    const QString text = FieldCode();
    if (text.isEmpty()) {
        KsStatusBar::SetCurrentMessage(QStringLiteral("请输入股票代码（如 600000 / 300905 / sh688981）"));
        return;
    }
    for (const std::string& code : VelWatchList::Pieces(text.toStdString()))
        AddWatchCode(QString::fromStdString(code));
    // Sent even when each code was already listed, so 查询 also serves as a manual refresh.
    RefreshQuotes(true);
}

void CVelQuotePage::OnAddToWatchlist()
{
    const std::vector<std::string> codes = VelWatchList::Pieces(FieldCode().toStdString());
    if (codes.empty()) {
        KsStatusBar::SetCurrentMessage(QStringLiteral("请输入要加入自选的代码"));
        return;
    }
    WatchCodes(codes);
}

// Sorts the codes into added and already listed, and builds a single message from both groups.
void CVelQuotePage::WatchCodes(const std::vector<std::string>& codes)
{
    QStringList added, listed;
    bool saved = true;
    VelWatchList typed;
    for (const std::string& code : codes) {
        // typed remembers the codes of this call. Without it, a new code entered twice would be
        // added the first time and reported as already listed the second.
        if (!typed.Add(code))
            continue;
        if (m_watchCodes.Contains(code)) {
            listed << QString::fromStdString(code);
        } else {
            // Unlike &&, this form still calls AddWatchCode after a failed save, so the remaining
            // codes are added, and one failure is enough to make the result false.
            saved &= AddWatchCode(QString::fromStdString(code));
            added << QString::fromStdString(code);
        }
    }
    // One listed code gets a short message of its own. With several, the full message below names
    // them.
    if (added.isEmpty() && codes.size() == 1) {
        KsStatusBar::SetCurrentMessage(QStringLiteral("该代码已在自选列表中"));
        return;
    }
    if (!added.isEmpty())
        RefreshQuotes(true);
    if (!saved) {
        KsStatusBar::SetCurrentMessage(SaveFailedText());
        return;
    }
    const QString separator = QStringLiteral("、");
    QStringList parts;
    if (!added.isEmpty())
        parts << QStringLiteral("已加入自选：") + added.join(separator);
    if (!listed.isEmpty())
        parts << QStringLiteral("已在列表中：") + listed.join(separator);
    // Both values go through one call of arg, which replaces them in a single pass: a typed code
    // that contained %2 would be left as it is.
    KsStatusBar::SetCurrentMessage(QStringLiteral("%1（共 %2 支）")
                                       .arg(parts.join(QStringLiteral("；")), QString::number(m_watchCodes.Size())));
}

QString CVelQuotePage::SelectedCode() const
{
    const int row = m_grid ? m_grid->SelectedRow() : -1;
    return row >= 0 ? QString::fromStdString(m_table.Records()[row].code) : QString();
}

QString CVelQuotePage::NeighbourCode(const QString& code, int step) const
{
    const int size = m_watchCodes.Size();
    if (size == 0)
        return QString();
    const int at = m_watchCodes.IndexOf(code.toStdString());
    // A code not listed starts just outside the list: step 1 goes from -1 to row 0, and step -1
    // from the size to the last row.
    const int from = at >= 0 ? at : (step > 0 ? -1 : size);
    // The remainder keeps the sign of its left side in C++, so the size is added before the second
    // one. With 3 codes, row 0 and step -1 give -1, then 2; row 2 and step 1 give 0. The size is
    // not 0 here, as an empty list has returned above.
    const int next = ((from + step) % size + size) % size;
    return QString::fromStdString(m_watchCodes.Codes()[next]);
}

void CVelQuotePage::RequestHistory(int row)
{
    if (row >= 0 && row < m_watchCodes.Size())
        emit HistoryRequested(QString::fromStdString(m_watchCodes.Codes()[row]));
}

void CVelQuotePage::RequestOrder(int row, bool sell)
{
    if (row < 0 || row >= m_watchCodes.Size())
        return;
    const VelQuoteRecord& record = m_table.Records()[row];
    // A row not quoted yet, or quoted without a trade (0), has no price to
    // offer; one quoted offers the last price as its row shows it.
    QString price;
    if (record.quoted && record.item.last > 0)
        price = VelCellFormat::Fixed(record.item.last, SecurityCode::PriceDecimals(record.item.code));
    // The code goes out in the list's spelling, while the price took its digits from the item's
    // code, as the 现价 column does.
    emit OrderRequested(QString::fromStdString(record.code), sell, price);
}

void CVelQuotePage::FillRowMenu(QMenu& menu, int row)
{
    if (row < 0 || row >= m_watchCodes.Size())
        return;
    const int last = m_watchCodes.Size() - 1;
    connect(menu.addAction(QStringLiteral("删除自选")), &QAction::triggered, this,
            [this, row] { RemoveWatchCode(row); });
    menu.addSeparator();
    QAction* up = menu.addAction(QStringLiteral("上移"));
    QAction* down = menu.addAction(QStringLiteral("下移"));
    QAction* top = menu.addAction(QStringLiteral("置顶"));
    // The first row cannot go up and the last cannot go down, so with a single row all three moves
    // are disabled.
    up->setEnabled(row > 0);
    top->setEnabled(row > 0);
    down->setEnabled(row < last);
    connect(up, &QAction::triggered, this, [this, row] { MoveWatchCode(row, row - 1); });
    connect(down, &QAction::triggered, this, [this, row] { MoveWatchCode(row, row + 1); });
    connect(top, &QAction::triggered, this, [this, row] { MoveWatchCode(row, 0); });
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("买入")), &QAction::triggered, this,
            [this, row] { RequestOrder(row, false); });
    connect(menu.addAction(QStringLiteral("卖出")), &QAction::triggered, this,
            [this, row] { RequestOrder(row, true); });
    menu.addSeparator();
    QAction* alert = menu.addAction(QStringLiteral("设置预警…"));
    // An alert is kept on a code of the exchanges' ranges only.
    alert->setEnabled(!SecurityCode::Canonical(m_watchCodes.Codes()[row]).empty());
    connect(alert, &QAction::triggered, this, [this, row] { OpenAlert(row); });
    connect(menu.addAction(QStringLiteral("预警列表…")), &QAction::triggered, this,
            [this] { CVelAlertListDlg::Open(this); });
}

void CVelQuotePage::OpenAlert(int row)
{
    if (row < 0 || row >= m_watchCodes.Size())
        return;
    const VelQuoteRecord& record = m_table.Records()[row];
    // A row without a quote passes an empty name and a price of 0.
    auto* dialog = new CVelAlertDlg(this, SecurityCode::Canonical(record.code),
                                    record.quoted ? QString::fromStdString(record.item.name) : QString(),
                                    record.quoted ? record.item.last : 0);
    dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the result can only be handled in this slot; quote replies go on
    // arriving while the dialog is up.
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        // Deletion waits for the event loop, so the dialog can still be asked for its alert below,
        // and the early return needs no cleanup of its own.
        dialog->deleteLater();
        if (result != QDialog::Accepted || !dialog->Alert())
            return;
        const PriceAlert alert = *dialog->Alert();
        // Said first: an alert its code's last quote already meets fires
        // at once, and its notice then stands over this one.
        KsStatusBar::SetCurrentMessage(QStringLiteral("已设置预警：%1 %2").arg(
            QString::fromStdString(alert.code), QString::fromStdString(alert.Condition())));
        if (!VelAlerts::Shared().Add(alert))
            KsStatusBar::SetCurrentMessage(QStringLiteral("预警保存失败：无法写入配置文件"));
        // The next reply carries the code, should it be a new one.
        RefreshQuotes(true);
    });
    dialog->open();
}

void CVelQuotePage::SetStatusLine(const QString& text)
{
    if (m_status)
        m_status->setText(text);
}

// A missing field reads as empty text, so the callers need only their check for empty input.
QString CVelQuotePage::FieldCode() const
{
    return m_code ? VelFieldText::Trimmed(m_code->text()) : QString();
}

