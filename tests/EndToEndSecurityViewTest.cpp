// The security view on 合约 (the chart with the panel beside it), in this
// process against a real velmora-sim: its quote, book and trades follow the
// market, the trader's own fill shows among the trades, and every list
// opens it.
#include "TerminalFlow.h"

#include "PageHostWindow.h" // PrintTo for QString
#include "PopupMenuChoice.h"

#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/pages/VelContractPage.h"
#include "ui/pages/VelDepthPainter.h"
#include "ui/pages/VelDepthPanel.h"
#include "ui/pages/VelSecurityPanel.h"
#include "ui/pages/VelTicksList.h"
#include "ui/pages/VelTradePage.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelHotkeys.h"
#include "ui/windows/VelIndexStrip.h"
#include "ui/windows/VelIndexStripPainter.h"
#include "ui/windows/VelLoginDlg.h"
#include "ui/windows/VelSecuritySearch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// 中国平安: the simulator's walk trades at most 39 lots of it a second, so
// a fill of 40 lots on its tape is the trader's own.
const char kCode[] = "sh601318";
const char kOwnLots[] = "40";

// What the panel shows at one moment, compared as a whole.
struct Shown {
    QString last;
    QStringList fields;
    std::array<QString, VelDepthView::kRows> lots;
    QString newestTrade;

    static Shown Of(const VelSecurityPanel& panel)
    {
        Shown shown{panel.Summary().last, {}, panel.Book()->View().lots, {}};
        for (const VelQuoteSummary::Field& field : panel.Summary().fields)
            shown.fields << field.value;
        const auto& rows = panel.Trades()->View().rows;
        if (!rows.empty())
            shown.newestTrade = rows.front().time + rows.front().price + rows.front().lots;
        return shown;
    }
};

} // namespace

class EndToEndSecurityView : public TerminalFlow {
protected:
    // Logged in with kCode first in the watchlist, the window open on it.
    std::unique_ptr<CVelDlg> LoggedIn()
    {
        ConfigStore::Instance().SetString(IniKeys::kWatchCodes, std::string(kCode) + ",sh600000");
        auto login = OpenLogin();
        LogIn(*login, m_sim.DemoPassword());
        EXPECT_EQ(login->result(), QDialog::Accepted);
        login.reset();
        return OpenMainWindow();
    }

    static CVelContractPage* ContractPage(CVelDlg& window)
    {
        return static_cast<CVelContractPage*>(window.Page(Contract));
    }

    // 合约 shows code's chart with the panel beside it, quoted.
    static bool ShowsView(CVelDlg& window, const QString& code)
    {
        CVelContractPage* page = ContractPage(window);
        return window.CurrentSection() == Contract && page->ChartShown() && page->Code() == code
            && page->Panel()->isVisible() && page->Panel()->Code() == code
            && page->Panel()->Summary().last != QStringLiteral("--");
    }
};

TEST_F(EndToEndSecurityView, QuoteBookAndTradesMoveAndTheOwnFillIsAmongTheTrades)
{
    auto window = LoggedIn();
    KsGridCtrl* quotes = Grid(*window, Quote, IDC_QUOTE_GRID);
    ASSERT_NE(quotes, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return quotes->RowCount() == 2 && !quotes->CellText(0, 2).isEmpty(); }));
    const QPoint row = quotes->RowRect(0).center();
    QTest::mouseClick(quotes->View()->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(quotes->View()->viewport(), Qt::LeftButton, {}, row);
    const QString code = QString::fromLatin1(kCode);
    ASSERT_TRUE(WaitUntil([&] { return ShowsView(*window, code); }));
    VelSecurityPanel* panel = ContractPage(*window)->Panel();
    EXPECT_EQ(panel->Summary().name, Utf8("中国平安"));
    ASSERT_TRUE(WaitUntil([&] { return !panel->Trades()->View().rows.empty(); }));

    // The main window's tick refreshes them: each part moves.
    const Shown first = Shown::Of(*panel);
    EXPECT_TRUE(WaitUntil([&] { return Shown::Of(*panel).lots != first.lots; }));
    EXPECT_TRUE(WaitUntil([&] { return Shown::Of(*panel).newestTrade != first.newestTrade; }));
    EXPECT_TRUE(WaitUntil([&] {
        const Shown now = Shown::Of(*panel);
        return now.last != first.last || now.fields != first.fields;
    }));

    // A click on 卖一 opens 交易 as 买入 at that price.
    VelDepthPanel* book = panel->Book();
    const QString ask = book->View().prices[VelDepthView::kRows / 2 - 1];
    QTest::mouseClick(book, Qt::LeftButton, {}, VelDepthPainter::RowRect(book->rect(), VelDepthView::kRows / 2 - 1).center());
    ASSERT_EQ(window->CurrentSection(), Trade);
    auto* trade = static_cast<CVelTradePage*>(window->Page(Trade));
    EXPECT_EQ(trade->Code(), code);
    EXPECT_FALSE(trade->Selling());
    EXPECT_EQ(Control<QLineEdit>(*window, Trade, IDC_TRADE_PRICE)->text(), ask);

    // The order goes at 涨停, so that it crosses the ask and fills at once.
    GoTo(*window, Contract);
    const QString limitUp = book->View().limitUp;
    QTest::mouseClick(panel->BuyButton(), Qt::LeftButton);
    ASSERT_EQ(window->CurrentSection(), Trade);
    TypeInto(Control(*window, Trade, IDC_TRADE_PRICE), limitUp);
    TypeInto(Control(*window, Trade, IDC_TRADE_QTY), QString::fromLatin1(kOwnLots) + "00");
    Click(Control(*window, Trade, IDC_TRADE_SUBMIT));
    ASSERT_TRUE(WaitUntil([&] {
        return LabelText(Control<QLabel>(*window, Trade, IDC_TRADE_RESULT)).endsWith(Utf8("柜台消息：委托已成交"));
    })) << LabelText(Control<QLabel>(*window, Trade, IDC_TRADE_RESULT)).toStdString();

    // F1 takes the code shown on 交易 back to 合约, onto the trades.
    QTest::keyClick(Control(*window, Trade, IDC_TRADE_QTY), Qt::Key_F1);
    ASSERT_TRUE(WaitUntil([&] { return ShowsView(*window, code); }));
    EXPECT_EQ(QApplication::focusWidget(), panel->Trades());
    EXPECT_TRUE(WaitUntil([&] {
        const auto& rows = panel->Trades()->View().rows;
        return std::any_of(rows.begin(), rows.end(),
                           [](const VelTicksView::Row& r) { return r.lots == QString::fromLatin1(kOwnLots); });
    }));
}

// Each list opens the view: the row menus of 持仓 and 复盘, the watchlist
// (Enter), the search's Enter, the index strip; an index (from the strip,
// from F3) shows no book, trades or buttons.
TEST_F(EndToEndSecurityView, EveryWayInOpensTheView)
{
    auto window = LoggedIn();
    const QString code = QString::fromLatin1(kCode);

    // A market buy that fills: 复盘 lists the order, 持仓 the holding.
    GoTo(*window, Trade);
    TypeInto(Control(*window, Trade, IDC_TRADE_CODE), code);
    auto* priceType = Control<QComboBox>(*window, Trade, IDC_TRADE_PRICE_TYPE);
    priceType->setFocus();
    QTest::keyClick(priceType, Qt::Key_Down);
    ASSERT_EQ(priceType->currentText(), Utf8("市价委托"));
    TypeInto(Control(*window, Trade, IDC_TRADE_QTY), QStringLiteral("100"));
    Click(Control(*window, Trade, IDC_TRADE_SUBMIT));
    ASSERT_TRUE(WaitUntil([&] {
        return LabelText(Control<QLabel>(*window, Trade, IDC_TRADE_RESULT)).contains(Utf8("柜台消息：委托已成交"));
    })) << LabelText(Control<QLabel>(*window, Trade, IDC_TRADE_RESULT)).toStdString();

    GoTo(*window, Position);
    KsGridCtrl* positions = Grid(*window, Position, IDC_POSITION_GRID);
    ASSERT_NE(positions, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return RowWith(*positions, 0, code) >= 0; }));
    RightClickGridRow(*positions, RowWith(*positions, 0, code),
                      [](QMenu& menu) { ChooseMenuEntry(menu, Utf8("查看K线")); });
    EXPECT_TRUE(WaitUntil([&] { return ShowsView(*window, code); })) << "持仓";

    GoTo(*window, Review);
    KsGridCtrl* orders = Grid(*window, Review, IDC_REVIEW_GRID);
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return orders->RowCount() == 1; }));
    RightClickGridRow(*orders, 0, [](QMenu& menu) { ChooseMenuEntry(menu, Utf8("查看K线")); });
    EXPECT_TRUE(WaitUntil([&] { return ShowsView(*window, code); })) << "复盘";

    GoTo(*window, Quote);
    KsGridCtrl* quotes = Grid(*window, Quote, IDC_QUOTE_GRID);
    ASSERT_TRUE(WaitUntil([&] { return quotes->RowCount() == 2 && !quotes->CellText(1, 2).isEmpty(); }));
    QTest::mouseClick(quotes->View()->viewport(), Qt::LeftButton, {}, quotes->RowRect(1).center());
    QTest::keyClick(quotes->View(), Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([&] { return ShowsView(*window, QStringLiteral("sh600000")); })) << "行情";

    // 键盘精灵: typed on 合约, Enter opens the match.
    QWidget* period = Control(*window, Contract, IDC_CONTRACT_PERIOD);
    // A page busy with its query takes no keys.
    ASSERT_TRUE(WaitUntil([&] { return !VelInputBlock::IsBlocked(ContractPage(*window)); }));
    period->setFocus();
    QTest::keyClick(period, Qt::Key_6);
    CVelSecuritySearch* search = window->Hotkeys().Search();
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search->Field(), QStringLiteral("01318"));
    QTest::keyClick(search->Field(), Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([&] { return ShowsView(*window, code); })) << "键盘精灵";

    // The index strip in the status bar: 创业板指 opens as an index.
    CVelIndexStrip* strip = window->IndexStrip();
    ASSERT_TRUE(WaitUntil([&] { return strip->isVisible() && strip->View().entries[2].level != QStringLiteral("--"); }));
    QTest::mouseClick(strip, Qt::LeftButton, {}, VelIndexStripPainter::SlotRect(strip->rect(), 2).center());
    EXPECT_TRUE(WaitUntil([&] { return ShowsView(*window, QStringLiteral("sz399006")); })) << "index strip";
    EXPECT_FALSE(ContractPage(*window)->Panel()->Book()->isVisible());

    // F3: 上证指数, with its level and range alone.
    ASSERT_TRUE(WaitUntil([&] { return !VelInputBlock::IsBlocked(ContractPage(*window)); }));
    QTest::keyClick(period, Qt::Key_F3);
    ASSERT_TRUE(WaitUntil([&] { return ShowsView(*window, QStringLiteral("sh000001")); })) << "F3";
    VelSecurityPanel* panel = ContractPage(*window)->Panel();
    EXPECT_EQ(panel->Summary().name, Utf8("上证指数"));
    EXPECT_EQ(panel->Summary().fields.size(), 4u);
    for (QWidget* part : {static_cast<QWidget*>(panel->Book()), static_cast<QWidget*>(panel->Trades()),
                          static_cast<QWidget*>(panel->BuyButton()), static_cast<QWidget*>(panel->SellButton())})
        EXPECT_FALSE(part->isVisible());
}
