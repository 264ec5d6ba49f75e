#include "ui/windows/VelHotkeys.h"

#include "ui/pages/VelContractPage.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/pages/VelTradePage.h"
#include "ui/windows/VelDlg.h"
#include "ui/windows/VelKeyTableDlg.h"
#include "ui/windows/VelSectionTable.h"
#include "ui/windows/VelSecuritySearch.h"

#include <QShortcut>

namespace {

// 上证指数 and 深证成指, the two indices F3 and F4 chart.
const char* const kShanghaiIndex = "sh000001";
const char* const kShenzhenIndex = "sz399001";

} // namespace

const std::vector<CVelHotkeys::KeyText>& CVelHotkeys::Table()
{
    static const std::vector<KeyText> table = {
        {"0-9, A-Z", "打开键盘精灵（代码、拼音首字母或名称）"},
        {"↑ / ↓", "键盘精灵中移动选择"},
        {"Enter", "键盘精灵中打开所选证券的日K线"},
        {"Ctrl+Enter", "键盘精灵中将所选证券加入自选"},
        {"Esc", "关闭键盘精灵"},
        {"F12", "交易：买入所选或所显示的证券"},
        {"Shift+F12", "交易：卖出所选或所显示的证券"},
        {"F6", "行情（自选）"},
        {"F5", "合约：分时与日K线之间切换"},
        {"F3", "上证指数日K线"},
        {"F4", "深证成指日K线"},
        {"Ctrl+1 … Ctrl+6", "行情、交易、持仓、合约、复盘、设置"},
        {"PageUp / PageDown", "合约、交易：自选列表中的上一只 / 下一只"},
        {"Shift+F1", "本快捷键表"},
    };
    return table;
}

CVelHotkeys::CVelHotkeys(CVelDlg* window, const SecurityDirectory& securities)
    : QObject(window), m_window(window), m_securities(securities)
{
    for (int i = 0; i < kVelSectionCount; ++i)
        Add(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)), [this, i] { m_window->SelectSection(i); });
    Add(QKeySequence(Qt::Key_F6), [this] { m_window->SelectSection(VelSection::Quote); });
    Add(QKeySequence(Qt::Key_F3), [this] { OpenChart(QString::fromLatin1(kShanghaiIndex)); });
    Add(QKeySequence(Qt::Key_F4), [this] { OpenChart(QString::fromLatin1(kShenzhenIndex)); });
    Add(QKeySequence(Qt::Key_F5), [this] { ToggleIntraday(); });
    Add(QKeySequence(Qt::Key_F12), [this] { OpenOrder(ShownCode(), false); });
    Add(QKeySequence(Qt::SHIFT | Qt::Key_F12), [this] { OpenOrder(ShownCode(), true); });
    Add(QKeySequence(Qt::SHIFT | Qt::Key_F1), [this] { ShowKeyTable(); });
    m_pageKeys.push_back(Add(QKeySequence(Qt::Key_PageUp), [this] { StepWatchlist(-1); }));
    m_pageKeys.push_back(Add(QKeySequence(Qt::Key_PageDown), [this] { StepWatchlist(1); }));
    // The search's first character: an edit field that has the focus takes
    // its letters and digits itself, so they open nothing there.
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key) {
        const QString text(QChar('0' + key - Qt::Key_0));
        Add(QKeySequence(key), [this, text] { OpenSearch(text); });
        Add(QKeySequence(Qt::KeypadModifier | key), [this, text] { OpenSearch(text); });
    }
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) {
        const QChar letter('a' + key - Qt::Key_A);
        Add(QKeySequence(key), [this, letter] { OpenSearch(letter); });
        Add(QKeySequence(Qt::SHIFT | key), [this, letter] { OpenSearch(letter.toUpper()); });
    }
}

QShortcut* CVelHotkeys::Add(const QKeySequence& keys, const std::function<void()>& action)
{
    auto* shortcut = new QShortcut(keys, m_window);
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this, action);
    return shortcut;
}

void CVelHotkeys::SectionShown(int index)
{
    // Elsewhere PageUp and PageDown keep their own meaning (the grids scroll).
    const bool steps = index == VelSection::Contract || index == VelSection::Trade;
    for (QShortcut* shortcut : m_pageKeys)
        shortcut->setEnabled(steps);
}

void CVelHotkeys::OpenSearch(const QString& typed)
{
    if (!m_search) {
        m_search = new CVelSecuritySearch(m_securities, m_window);
        connect(m_search, &CVelSecuritySearch::ChartRequested, this, &CVelHotkeys::OpenChart);
        connect(m_search, &CVelSecuritySearch::OrderRequested, this, &CVelHotkeys::OpenOrder);
        connect(m_search, &CVelSecuritySearch::WatchRequested, this, [this](const QString& code) {
            static_cast<CVelQuotePage*>(m_window->Page(VelSection::Quote))->WatchCodes({code.toStdString()});
        });
    }
    m_search->Open(typed);
}

void CVelHotkeys::OpenChart(const QString& code)
{
    m_window->SelectSection(VelSection::Contract);
    static_cast<CVelContractPage*>(m_window->Page(VelSection::Contract))->OpenDailyHistory(code);
}

void CVelHotkeys::OpenOrder(const QString& code, bool sell)
{
    auto* trade = static_cast<CVelTradePage*>(m_window->Page(VelSection::Trade));
    if (code.isEmpty())
        trade->SetSide(sell);
    else
        trade->Prefill(code, sell, QString());
    m_window->SelectSection(VelSection::Trade);
}

QString CVelHotkeys::ShownCode() const
{
    switch (m_window->CurrentSection()) {
    case VelSection::Quote:
        return static_cast<CVelQuotePage*>(m_window->Page(VelSection::Quote))->SelectedCode();
    case VelSection::Trade:
        return static_cast<CVelTradePage*>(m_window->Page(VelSection::Trade))->Code();
    case VelSection::Contract:
        return static_cast<CVelContractPage*>(m_window->Page(VelSection::Contract))->Code();
    default:
        return QString();
    }
}

void CVelHotkeys::StepWatchlist(int step)
{
    const auto* quotes = static_cast<CVelQuotePage*>(m_window->Page(VelSection::Quote));
    const QString code = quotes->NeighbourCode(ShownCode(), step);
    if (code.isEmpty())
        return;
    if (m_window->CurrentSection() == VelSection::Contract)
        static_cast<CVelContractPage*>(m_window->Page(VelSection::Contract))->ShowCode(code);
    else if (m_window->CurrentSection() == VelSection::Trade)
        static_cast<CVelTradePage*>(m_window->Page(VelSection::Trade))->SetCode(code);
}

void CVelHotkeys::ToggleIntraday()
{
    if (m_window->CurrentSection() == VelSection::Contract)
        static_cast<CVelContractPage*>(m_window->Page(VelSection::Contract))->ToggleIntraday();
}

void CVelHotkeys::ShowKeyTable()
{
    CVelKeyTableDlg table(Table(), m_window);
    table.exec();
}
