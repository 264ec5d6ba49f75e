#include "ui/windows/VelHotkeys.h"

#include "ui/pages/VelContractPage.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/pages/VelTradePage.h"
#include "ui/windows/VelIndexCodes.h"
#include "ui/windows/VelKeyTable.h"
#include "ui/windows/VelKeyTableDlg.h"
#include "ui/windows/VelSectionHost.h"
#include "ui/windows/VelSectionTable.h"
#include "ui/windows/VelSecuritySearch.h"

#include <QShortcut>

CVelHotkeys::CVelHotkeys(VelSectionHost* window, QWidget* widget, const SecurityDirectory& securities)
    : QObject(widget), m_window(window), m_widget(widget), m_securities(securities)
{
    for (int i = 0; i < kVelSectionCount; ++i)
        Add(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)), [this, i] { m_window->SelectSection(i); });
    Add(QKeySequence(Qt::Key_F6), [this] { m_window->SelectSection(VelSection::Quote); });
    // 上证指数 and 深证成指.
    Add(QKeySequence(Qt::Key_F3), [this] { OpenChart(QString::fromLatin1(VelIndexCodes::kStrip[0].code)); });
    Add(QKeySequence(Qt::Key_F4), [this] { OpenChart(QString::fromLatin1(VelIndexCodes::kStrip[1].code)); });
    Add(QKeySequence(Qt::Key_F5), [this] { ToggleIntraday(); });
    Add(QKeySequence(Qt::Key_F1), [this] { ShowTrades(); });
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
    auto* shortcut = new QShortcut(keys, m_widget);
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
        m_search = new CVelSecuritySearch(m_securities, m_widget);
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
    trade->FocusQuantity();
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

void CVelHotkeys::ShowTrades()
{
    if (m_window->CurrentSection() != VelSection::Contract) {
        const QString code = ShownCode();
        if (code.isEmpty())
            m_window->SelectSection(VelSection::Contract);
        else
            OpenChart(code);
    }
    static_cast<CVelContractPage*>(m_window->Page(VelSection::Contract))->FocusTrades();
}

void CVelHotkeys::ShowKeyTable()
{
    CVelKeyTableDlg table(VelKeyTable(), m_widget);
    table.exec();
}
