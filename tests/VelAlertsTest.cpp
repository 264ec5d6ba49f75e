// Price alerts in the windows: the watchlist's request carries their codes
// and every reply is checked; 设置预警… on a row sets one through its
// dialog; the 预警 list shows their state, re-arms and deletes.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "EndToEndWait.h"
#include "PageHostWindow.h"
#include "PageTestService.h"
#include "PopupMenuChoice.h"
#include "session/ConfigStore.h"
#include "session/SessionRecord.h"
#include "support/TempDir.h"
#include "ui/kit/KsButton.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsTheme.h"
#include "ui/pages/VelAlertDlg.h"
#include "ui/pages/VelAlertListDlg.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/pages/VelSettingsPage.h"
#include "ui/requests/VelAlerts.h"
#include "ui/requests/VelBackgroundQuotes.h"
#include "ui/res/ResourceIds.h"

namespace {

const char* const kFiredSh688981 = "sh688981,rise_ge,1.00,fired@2027-01-02 10:00:00@90.00";

class VelAlertsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigStore::Instance().SetPath(m_dir.File("VelmoraStockAgent.ini"));
        SessionRecord::Instance().SetEngineAddress("127.0.0.1", m_engine.Port());
        KsTheme::SetDark(true);
    }

    void WriteIni(const std::string& lines)
    {
        WriteFileBytes(ConfigStore::Instance().Path(), "[VelmoraStockAgent]\n" + lines);
        VelAlerts::Shared().Load();
    }

    static std::string Alerts() { return ConfigStore::Instance().GetString(IniKeys::kAlerts); }

    // The watchlist page, carrying the alerts' codes as the main window has
    // it, refreshed once.
    std::unique_ptr<CVelQuotePage> ShowQuotes()
    {
        VelAlerts::Shared().Ride(m_background);
        auto page = std::make_unique<CVelQuotePage>(&m_host);
        page->CarryAlong(&m_background);
        m_host.Show(page.get());
        Refresh(*page);
        return page;
    }

    static void Refresh(CVelQuotePage& page)
    {
        page.RefreshQuotes(true);
        EXPECT_TRUE(WaitUntil([&] { return !page.Refreshing(); }));
    }

    template <class T>
    T* OpenDialog(QWidget& owner)
    {
        T* found = nullptr;
        WaitUntil([&] {
            found = owner.findChild<T*>();
            return found && found->isVisible();
        });
        return found;
    }

    static QStringList Row(const KsGridCtrl& grid, int row)
    {
        QStringList cells;
        for (int column = 0; column < grid.ColumnCount(); ++column)
            cells << grid.CellText(row, column);
        return cells;
    }

    TempDir m_dir;
    PageTestService m_engine{false, "/api/quote"};
    PageHostWindow m_host;
    VelBackgroundQuotes m_background;
};

} // namespace

// On 行情 the codes of armed alerts the watchlist lacks ride at the end of
// its request, and not in its rows. An alert fires on the first reply that
// meets it and is written so; it fires no more, and its code is no longer
// asked for, until it is armed again.
TEST_F(VelAlertsTest, TheWatchlistCarriesTheirCodesAndEachFiresOnceUntilRearmed)
{
    WriteIni(std::string("WatchCodes=sh600000\nAlerts=sz000001,price_ge,11,armed;SH600000,price_le,7.5,armed;")
             + kFiredSh688981 + ";junk\n");
    QSignalSpy fired(&VelAlerts::Shared(), &VelAlerts::Fired);
    m_engine.Reply(R"({"items":[{"code":"sh600000","name":"浦发银行","last":7.5,"pre_close":7.6},)"
                   R"({"code":"sz000001","name":"平安银行","last":10.99}]})");
    auto page = ShowQuotes();
    EXPECT_EQ(m_engine.Targets().back(), "/api/quote?codes=sh600000%2Csz000001");
    EXPECT_EQ(KsGridCtrl::FromWindow(page->Item(IDC_QUOTE_GRID))->RowCount(), 1);
    ASSERT_EQ(fired.count(), 1);
    EXPECT_EQ(fired[0][0].toStringList(), QStringList{QStringLiteral("预警：sh600000 浦发银行 现价 7.50 ≤ 7.50")});
    const QRegularExpression written(QRegularExpression::anchoredPattern(
        QStringLiteral("sz000001,price_ge,11.00,armed;sh600000,price_le,7.50,fired@\\d{4}-\\d\\d-\\d\\d "
                       "\\d\\d:\\d\\d:\\d\\d@7.50;%1;junk")
            .arg(QRegularExpression::escape(QString::fromUtf8(kFiredSh688981)))));
    EXPECT_TRUE(written.match(QString::fromStdString(Alerts())).hasMatch()) << Alerts();

    m_engine.Reply(R"({"items":[{"code":"sh600000","name":"浦发银行","last":7.4,"pre_close":7.6},)"
                   R"({"code":"sz000001","name":"平安银行","last":11.00}]})");
    Refresh(*page);
    ASSERT_EQ(fired.count(), 2);
    EXPECT_EQ(fired[1][0].toStringList(), QStringList{QStringLiteral("预警：sz000001 平安银行 现价 11.00 ≥ 11.00")});
    Refresh(*page);
    EXPECT_EQ(fired.count(), 2) << "fired once";
    EXPECT_EQ(m_engine.Targets().back(), "/api/quote?codes=sh600000");

    // Armed again, it fires at once on the last quote of its code, and once.
    ASSERT_TRUE(VelAlerts::Shared().Rearm(1));
    ASSERT_EQ(fired.count(), 3);
    EXPECT_EQ(fired[2][0].toStringList(), QStringList{QStringLiteral("预警：sh600000 浦发银行 现价 7.40 ≤ 7.50")});
    Refresh(*page);
    EXPECT_EQ(fired.count(), 3);
}

// 设置预警… opens on the row's code with its last price; a value the alert
// cannot hold is refused with a hint, a good one is written at once, and
// cancelling writes nothing.
TEST_F(VelAlertsTest, TheRowMenuSetsOneThroughItsDialog)
{
    WriteIni("WatchCodes=600000\n");
    m_engine.Reply(R"({"items":[{"code":"sh600000","name":"浦发银行","last":7.5,"pre_close":7.6}]})");
    auto page = ShowQuotes();
    KsGridCtrl* grid = KsGridCtrl::FromWindow(page->Item(IDC_QUOTE_GRID));

    RightClickGridRow(*grid, 0, [](QMenu& menu) { ChooseMenuEntry(menu, QStringLiteral("设置预警…")); });
    auto* dialog = OpenDialog<CVelAlertDlg>(*page);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>()->text(), QStringLiteral("sh600000 浦发银行"));
    EXPECT_EQ(dialog->ValueField()->text(), QStringLiteral("7.50"));
    EXPECT_EQ(dialog->Hint(), QStringLiteral("现价 7.50"));

    struct Step {
        int kind;
        const char* typed;
        const char* hint; // null: accepted
    } steps[] = {
        {0, "0", "请输入大于 0 的价格，例如 10.80"},
        {1, "7,5", "请输入大于 0 的价格，例如 10.80"},
        {2, "-3", "请输入百分比数值，例如 3 或 2.5"},
        {2, "3", nullptr},
    };
    const QPointer<CVelAlertDlg> open(dialog);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        dialog->KindBox()->setCurrentIndex(s.kind);
        dialog->ValueField()->selectAll();
        QTest::keyClicks(dialog->ValueField(), QString::fromUtf8(s.typed));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        if (s.hint) {
            EXPECT_EQ(dialog->Hint(), QString::fromUtf8(s.hint));
            EXPECT_EQ(Alerts(), "");
        }
    }
    ASSERT_TRUE(WaitUntil([&] { return !open; }));
    EXPECT_EQ(Alerts(), "sh600000,rise_ge,3.00,armed");
    EXPECT_EQ(m_host.Message(), QStringLiteral("已设置预警：sh600000 涨幅 ≥ 3.00%"));

    RightClickGridRow(*grid, 0, [](QMenu& menu) { ChooseMenuEntry(menu, QStringLiteral("设置预警…")); });
    dialog = OpenDialog<CVelAlertDlg>(*page);
    ASSERT_NE(dialog, nullptr);
    const QPointer<CVelAlertDlg> again(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !again; }));
    EXPECT_EQ(Alerts(), "sh600000,rise_ge,3.00,armed");

    RightClickGridRow(*grid, 0, [](QMenu& menu) { ChooseMenuEntry(menu, QStringLiteral("预警列表…")); });
    auto* list = OpenDialog<CVelAlertListDlg>(*page);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Row(*list->Grid(), 0), (QStringList{"sh600000", QStringLiteral("涨幅 ≥ 3.00%"), QStringLiteral("等待")}));
}

// The list from 设置: each alert's state, following one that fires while it
// is open; 重新启用 for a fired one and 删除, each written at once, the
// entry that is no alert kept.
TEST_F(VelAlertsTest, TheListShowsTheirStateRearmsAndDeletes)
{
    WriteIni(std::string("Alerts=") + kFiredSh688981 + ";sz000001,fall_ge,3,armed;junk\n");
    CVelSettingsPage settings(&m_host);
    m_host.Show(&settings);
    QTest::mouseClick(settings.Item<QPushButton>(IDC_SETTINGS_ALERTS), Qt::LeftButton);
    auto* list = OpenDialog<CVelAlertListDlg>(settings);
    ASSERT_NE(list, nullptr);
    KsGridCtrl& grid = *list->Grid();
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(Row(grid, 0), (QStringList{"sh688981", QStringLiteral("涨幅 ≥ 1.00%"),
                                         QStringLiteral("已触发 2027-01-02 10:00:00 · 90.00")}));
    EXPECT_EQ(Row(grid, 1), (QStringList{"sz000001", QStringLiteral("跌幅 ≥ 3.00%"), QStringLiteral("等待")}));

    EngineApi::QuoteItem fall;
    fall.code = "sz000001";
    fall.last = 9.5;
    fall.pre_close = 10;
    VelAlerts::Shared().CheckQuotes({fall});
    EXPECT_TRUE(grid.CellText(1, 2).startsWith(QStringLiteral("已触发 "))) << grid.CellText(1, 2).toStdString();
    EXPECT_TRUE(grid.CellText(1, 2).endsWith(QStringLiteral(" · 9.50")));

    grid.SelectRow(0);
    ASSERT_TRUE(list->RearmButton()->isEnabled());
    QTest::mouseClick(list->RearmButton(), Qt::LeftButton);
    EXPECT_EQ(grid.CellText(0, 2), QStringLiteral("等待"));
    EXPECT_FALSE(list->RearmButton()->isEnabled()) << "armed already";
    EXPECT_TRUE(QString::fromStdString(Alerts()).startsWith(QStringLiteral("sh688981,rise_ge,1.00,armed;sz000001,fall_ge,3.00,fired@")));

    QTest::mouseClick(list->DeleteButton(), Qt::LeftButton);
    ASSERT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.CellText(0, 0), "sz000001");
    EXPECT_TRUE(QString::fromStdString(Alerts()).startsWith(QStringLiteral("sz000001,fall_ge,3.00,fired@")));
    EXPECT_TRUE(QString::fromStdString(Alerts()).endsWith(QStringLiteral(";junk")));
}

// Both dialogs are drawn in the theme in force, with the kit's buttons.
TEST_F(VelAlertsTest, TheDialogsTakeEitherTheme)
{
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        KsTheme::SetDark(dark);
        CVelAlertDlg alert(&m_host, "sh600000", QStringLiteral("浦发银行"), 7.5);
        CVelAlertListDlg list(&m_host);
        for (QDialog* dialog : std::initializer_list<QDialog*>{&alert, &list}) {
            const QImage shot = dialog->grab().toImage();
            EXPECT_EQ(shot.pixelColor(2, 2), KsTheme::Palette().Background);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                EXPECT_NE(KsButton::FromWidget(button), nullptr) << button->text().toStdString();
        }
    }
}
