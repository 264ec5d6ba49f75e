#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "EndToEndWait.h"
#include "PageHostWindow.h"
#include "PageTestService.h"
#include "PopupMenuChoice.h"
#include "session/ConfigStore.h"
#include "session/SessionRecord.h"
#include "support/ClosedPort.h"
#include "support/TempDir.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/requests/VelBackgroundQuotes.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/res/ResourceIds.h"

namespace {

// Status text for an engine that cannot be reached. The tests expect it for a closed port and for
// http 404, 500 and 503 alike, while 413 and 414 have a text of their own.
const QString kOffline = QStringLiteral("行情引擎未连接（KseServiceHost 服务未运行）");

// Holds the engine's answers while closed: a request hook waits on it.
class Gate {
public:
    void Close()
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    void Open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        // Notifies after the lock is released, so a woken waiter does not run straight into a
        // mutex that is still held.
        m_changed.notify_all();
    }
    void Pass()
    {
        std::unique_lock lock(m_mutex);
        // The predicate lets a request through at once when the gate is already open, and sends a
        // spurious wakeup back to waiting.
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Starts open, so tests that never call Close get their replies without delay.
    bool m_open = true;
};

class VelQuotePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store and the session record outlive a single test, so both must be pointed at this
        // fixture's file and port again before any page is built.
        ConfigStore::Instance().SetPath(m_dir.File("VelmoraStockAgent.ini"));
        SessionRecord::Instance().SetEngineAddress("127.0.0.1", m_engine.Port());
        // The hook captures this and uses m_gate, so the gate has to exist for as long as the
        // engine can still take requests.
        m_engine.OnRequest([this] { m_gate.Pass(); });
    }

    // A held request must not keep the engine's thread from stopping.
    void TearDown() override { m_gate.Open(); }

    // Puts the section header in front of the given lines, each of which has to bring its own
    // newline. Call it before creating the page, because the page fills its rows from WatchCodes
    // during construction.
    void WriteIni(const std::string& lines)
    {
        WriteFileBytes(ConfigStore::Instance().Path(), "[VelmoraStockAgent]\n" + lines);
    }

    // The page has m_host as its Qt parent but belongs to the returned pointer. That pointer is a
    // local of the test, so the page is deleted, and leaves its parent, before the fixture
    // destroys m_host.
    std::unique_ptr<CVelQuotePage> ShowPage()
    {
        auto page = std::make_unique<CVelQuotePage>(&m_host);
        m_host.Show(page.get());
        return page;
    }

    // The page after one refresh, with a watchlist of these codes and an
    // engine that answers one item per code with the fields given.
    std::unique_ptr<CVelQuotePage> ShowItems(const std::vector<std::pair<std::string, std::string>>& items)
    {
        QStringList codes;
        std::string body;
        for (const auto& [code, fields] : items) {
            codes << QString::fromStdString(code);
            // Builds one JSON object per code: {"sh600000", "last":10.5} becomes
            // {"code":"sh600000","last":10.5}. The comma after the code is fixed, so the fields
            // must not be empty.
            body += std::string(body.empty() ? "" : ",") + R"({"code":")" + code + R"(",)" + fields + "}";
        }
        WriteIni("WatchCodes=" + codes.join(',').toStdString() + "\n");
        m_engine.Reply(R"({"items":[)" + body + "]}");
        auto page = ShowPage();
        page->OnPageActivated();
        // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros return void and cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(Settled(*page));
        return page;
    }

    // Waits until every quote reply the page has asked for has been applied.
    static bool Settled(const CVelQuotePage& page)
    {
        // Refreshing() stays true while a forced refresh is queued behind a reply still
        // outstanding, so one wait covers both. It also returns at once when nothing was sent.
        return WaitUntil([&] { return !page.Refreshing(); });
    }

    // Row numbers passed to the grid are positions in the watchlist, not on screen: after sorting
    // by a column they differ from the order in the view. Column 0 is the code, 2 the last price,
    // 12 the spread and 13 the time of the update.
    static KsGridCtrl* Grid(const CVelQuotePage& page)
    {
        return KsGridCtrl::FromWindow(page.Item(IDC_QUOTE_GRID));
    }

    static QString StatusLine(const CVelQuotePage& page)
    {
        return page.Item<QLabel>(IDC_QUOTE_STATUS)->text();
    }

    static void Type(CVelQuotePage& page, const QString& text)
    {
        auto* field = page.Item<QLineEdit>(IDC_QUOTE_CODE);
        field->clear();
        // Keys beyond ASCII (the full-width "，" of a Chinese keyboard)
        // arrive as text without a key code.
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    static void Click(CVelQuotePage& page, int id)
    {
        QTest::mouseClick(page.Item<QPushButton>(id), Qt::LeftButton);
    }

    // Runs look on the row's context menu. The callback decides how the menu ends: ChooseForRow
    // picks an entry, MenuOfRow closes it.
    static void RightClickRow(CVelQuotePage& page, int row, std::function<void(QMenu&)> look)
    {
        RightClickGridRow(*Grid(page), row, std::move(look));
    }

    // Right-clicks the row and picks the entry of its menu.
    static void ChooseForRow(CVelQuotePage& page, int row, const QString& entry)
    {
        RightClickRow(page, row, [entry](QMenu& menu) { ChooseMenuEntry(menu, entry); });
    }

    // The entries of the row's menu, each with whether it is enabled.
    static std::vector<std::pair<QString, bool>> MenuOfRow(CVelQuotePage& page, int row)
    {
        std::vector<std::pair<QString, bool>> entries;
        // entries is captured by reference and returned below, so this relies on the callback
        // having run before RightClickRow returns.
        RightClickRow(page, row, [&entries](QMenu& menu) {
            for (QAction* action : menu.actions()) {
                if (!action->isSeparator())
                    entries.emplace_back(action->text(), action->isEnabled());
            }
            // Closing without a choice leaves the list alone, so looking at a menu has no effect
            // on later steps.
            menu.close();
        });
        return entries;
    }

    static QStringList Column(const CVelQuotePage& page, int column)
    {
        QStringList cells;
        for (int row = 0; row < Grid(page)->RowCount(); ++row)
            cells << Grid(page)->CellText(row, column);
        return cells;
    }

    // The fallback "未写" tells a key that was never written from one stored as empty. The two load
    // differently: the first gives the default codes, the second an empty list.
    static std::string WatchCodes()
    {
        return ConfigStore::Instance().GetString("VelmoraStockAgent", "WatchCodes", "未写");
    }

    // Declaration order matters. Members are destroyed in reverse, so m_engine goes before m_gate,
    // which its request hook waits on.
    TempDir m_dir;
    Gate m_gate;
    PageTestService m_engine{false, "/api/quote"};
    PageHostWindow m_host;
};

TEST_F(VelQuotePageTest, WatchCodesLoadFromTheIniValue)
{
    struct Case {
        const char* ini;
        QStringList rows;
    } cases[] = {
        {"", {"sh600000", "sz300905", "sh688981"}},
        {"WatchCodes= sh600000 ,SH600000,,\tsz300905\n", {"sh600000", "sz300905"}},
        {"WatchCodes=600000,,\t ,600000, Sz300905,sz300905 ,\n", {"600000", "Sz300905"}},
        // Two spellings of one security load as one row, the first spelling.
        {"WatchCodes=600000,sz300905,SH600000,300905,sh600000,Bj830799,830799\n",
         {"600000", "sz300905", "Bj830799"}},
        // Any separator a user types between codes cuts the stored text too.
        {"WatchCodes=sh601398;sz000858\xEF\xBC\x8C" "600000\xE3\x80\x81sz300905 sh688981\n",
         {"sh601398", "sz000858", "600000", "sz300905", "sh688981"}},
        {"WatchCodes=\n", {}},
    };
    for (const Case& c : cases) {
        WriteIni(c.ini);
        CVelQuotePage page(nullptr);
        KsGridCtrl* grid = Grid(page);
        ASSERT_EQ(grid->RowCount(), c.rows.size()) << c.ini;
        ASSERT_EQ(grid->ColumnCount(), 14);
        for (int row = 0; row < c.rows.size(); ++row) {
            EXPECT_EQ(grid->CellText(row, 0), c.rows[row]) << c.ini;
            for (int column = 1; column < 14; ++column)
                EXPECT_TRUE(grid->CellText(row, column).isEmpty());
        }
    }

    // An empty list asks for codes and sends nothing.
    auto page = ShowPage();
    page->OnPageActivated();
    EXPECT_EQ(StatusLine(*page), QStringLiteral("自选为空：输入代码后点“查询”或“加自选”"));
    page->OnTick();
    EXPECT_EQ(m_engine.Count(), 0);
}

TEST_F(VelQuotePageTest, AddToWatchlistAndQuery)
{
    // No ini was written, so the page holds the defaults sh600000, sz300905 and sh688981.
    auto page = ShowPage();

    // A listed code in another spelling: a message, no request, nothing saved.
    for (const char* spelling : {"SH600000", "600000", " 300905", "Sz300905"}) {
        SCOPED_TRACE(spelling);
        // Clears the message so that each spelling has to raise it anew; otherwise the first pass
        // would satisfy the later ones.
        KsStatusBar::SetCurrentMessage(QString());
        Type(*page, QString::fromLatin1(spelling));
        Click(*page, IDC_QUOTE_ADD);
        EXPECT_EQ(m_host.Message(), QStringLiteral("该代码已在自选列表中"));
        EXPECT_EQ(m_engine.Count(), 0);
        EXPECT_EQ(Grid(*page)->RowCount(), 3);
        // The key is still absent: loading the default codes does not write them to the ini.
        EXPECT_EQ(ConfigStore::Instance().GetString("VelmoraStockAgent", "WatchCodes", "未写"), "未写");
    }

    // The blanks are trimmed for the list, the ini and the request, but the field keeps the text
    // as typed, as the last check of this step shows.
    Type(*page, QStringLiteral("  600036 "));
    Click(*page, IDC_QUOTE_ADD);
    EXPECT_EQ(m_host.Message(), QStringLiteral("已加入自选：600036（共 4 支）"));
    EXPECT_EQ(Grid(*page)->CellText(3, 0), QStringLiteral("600036"));
    // The first change writes the whole list, including the three codes that had only been
    // defaults until now.
    EXPECT_EQ(ConfigStore::Instance().GetString("VelmoraStockAgent", "WatchCodes"),
              "sh600000,sz300905,sh688981,600036");
    ASSERT_TRUE(Settled(*page));
    ASSERT_EQ(m_engine.Count(), 1);
    // The codes travel in list order as one parameter, with the commas percent-encoded as %2C.
    EXPECT_EQ(m_engine.Targets()[0], "/api/quote?codes=sh600000%2Csz300905%2Csh688981%2C600036");
    EXPECT_EQ(page->Item<QLineEdit>(IDC_QUOTE_CODE)->text(), QStringLiteral("  600036 "));

    // 查询 of a listed code adds nothing but still refreshes; of a new code
    // it adds and saves without a message.
    Type(*page, QStringLiteral("SZ300905"));
    Click(*page, IDC_QUOTE_QUERY);
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(m_engine.Count(), 2);
    EXPECT_EQ(Grid(*page)->RowCount(), 4);
    Type(*page, QStringLiteral("sz000001"));
    Click(*page, IDC_QUOTE_QUERY);
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(m_engine.Count(), 3);
    EXPECT_EQ(Grid(*page)->RowCount(), 5);
    EXPECT_EQ(ConfigStore::Instance().GetString("VelmoraStockAgent", "WatchCodes"),
              "sh600000,sz300905,sh688981,600036,sz000001");
    // Still the message from the earlier add, which shows that the query wrote none of its own.
    EXPECT_EQ(m_host.Message(), QStringLiteral("已加入自选：600036（共 4 支）"));

    // Blank fields.
    Type(*page, QStringLiteral(" \t"));
    Click(*page, IDC_QUOTE_QUERY);
    EXPECT_EQ(m_host.Message(), QStringLiteral("请输入股票代码（如 600000 / 300905 / sh688981）"));
    // Each button has its own prompt for a blank field, and neither sends a request, so the count
    // stays at 3.
    Click(*page, IDC_QUOTE_ADD);
    EXPECT_EQ(m_host.Message(), QStringLiteral("请输入要加入自选的代码"));
    EXPECT_EQ(m_engine.Count(), 3);
}

// A number no market has (not finite, or a price of ten million yuan and
// more) is shown as absent, never as hundreds of digits or "inf".
TEST_F(VelQuotePageTest, AbsurdNumbersShowAsAbsent)
{
    WriteIni("WatchCodes=sh600000\n");
    m_engine.Reply(R"({"items":[{"code":"sh600000","name":"浦发银行","last":1e999,"pre_close":2e7,"open":"inf",)"
                   R"("high":9999999.99,"low":"nan","change":-1e999,"change_pct":1e400,"volume":1e999,)"
                   R"("bid1":10.01,"ask1":1e300}]})");
    auto page = ShowPage();
    page->OnPageActivated();
    ASSERT_TRUE(Settled(*page));
    const QStringList cells = {"sh600000", "浦发银行", "--", "--", "--", "--", "9999999.99",
                               "--", "--", "--", "10.01", "--", "--"};
    KsGridCtrl* grid = Grid(*page);
    for (int column = 0; column < cells.size(); ++column)
        EXPECT_EQ(grid->CellText(0, column), cells[column]) << column;
}

// A written prefix binds: the index sh000001 and the bank sz000001 are two
// rows, each with its own quote, and one can be added beside the other.
// Several codes typed at once are added one by one, in order; the stored
// value never holds a separator, and each code is quoted once.
TEST_F(VelQuotePageTest, AddingSeveralTypedCodes)
{
    struct Case {
        QString typed;
        QString message;
        std::string stored;
    } cases[] = {
        {QStringLiteral("sh601398,sz000858"), QStringLiteral("已加入自选：sh601398、sz000858（共 5 支）"),
         "sh600000,sz300905,sh688981,sh601398,sz000858"},
        {QStringLiteral(" sh601398，sz000858、600036 ;; 601318；\t000002　"),
         QStringLiteral("已加入自选：600036、601318、000002；已在列表中：sh601398、sz000858（共 8 支）"),
         "sh600000,sz300905,sh688981,sh601398,sz000858,600036,601318,000002"},
        {QStringLiteral("SH600000, 300905,sh600000"), QStringLiteral("已在列表中：SH600000、300905（共 8 支）"),
         "sh600000,sz300905,sh688981,sh601398,sz000858,600036,601318,000002"},
        {QStringLiteral(",，、 ;"), QStringLiteral("请输入要加入自选的代码"),
         "sh600000,sz300905,sh688981,sh601398,sz000858,600036,601318,000002"},
    };
    m_engine.Reply(R"({"items":[{"code":"sh600000","last":10},{"code":"SH600000","last":10},)"
                   R"({"code":"600000","last":10},{"code":"sz300905","last":20}]})");
    auto page = ShowPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Type(*page, c.typed);
        Click(*page, IDC_QUOTE_ADD);
        EXPECT_EQ(m_host.Message(), c.message);
        EXPECT_EQ(ConfigStore::Instance().GetString("VelmoraStockAgent", "WatchCodes", "sh600000,sz300905,sh688981"),
                  c.stored);
    }
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(Grid(*page)->RowCount(), 8);
    // Three items answer the one row sh600000.
    EXPECT_EQ(StatusLine(*page), QStringLiteral("行情引擎在线 · 自选 8 支 · 已更新 2 支"));

    Type(*page, QStringLiteral("sz000001;sz000002,sz000001"));
    Click(*page, IDC_QUOTE_QUERY);
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(ConfigStore::Instance().GetString("VelmoraStockAgent", "WatchCodes"),
              "sh600000,sz300905,sh688981,sh601398,sz000858,600036,601318,000002,sz000001");
}

TEST_F(VelQuotePageTest, AnIndexAndTheShareOfItsDigitsAreTwoRows)
{
    WriteIni("WatchCodes=sz000001,SH000001\n");
    m_engine.Reply(R"({"items":[{"code":"sh000001","name":"上证指数","last":3200.5},)"
                   R"({"code":"sz000001","name":"平安银行","last":11.2},)"
                   R"({"code":"sz000016","name":"深康佳Ａ","last":4.1}]})");
    auto page = ShowPage();
    page->OnPageActivated();
    ASSERT_TRUE(Settled(*page));
    KsGridCtrl* grid = Grid(*page);
    ASSERT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->CellText(0, 1), QStringLiteral("平安银行"));
    EXPECT_EQ(grid->CellText(0, 2), QStringLiteral("11.20"));
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("上证指数"));
    EXPECT_EQ(grid->CellText(1, 2), QStringLiteral("3200.50"));

    Type(*page, QStringLiteral("sz000016"));
    Click(*page, IDC_QUOTE_ADD);
    EXPECT_EQ(m_host.Message(), QStringLiteral("已加入自选：sz000016（共 3 支）"));
    Type(*page, QStringLiteral("sh000016"));
    Click(*page, IDC_QUOTE_ADD);
    EXPECT_EQ(m_host.Message(), QStringLiteral("已加入自选：sh000016（共 4 支）"));
    Type(*page, QStringLiteral("000016"));
    Click(*page, IDC_QUOTE_ADD);
    EXPECT_EQ(m_host.Message(), QStringLiteral("该代码已在自选列表中"));
    EXPECT_EQ(ConfigStore::Instance().GetString("VelmoraStockAgent", "WatchCodes"),
              "sz000001,SH000001,sz000016,sh000016");
}

TEST_F(VelQuotePageTest, QuoteCellsAndStatusLine)
{
    WriteIni("WatchCodes=sh600000,sz300905,sh688981\n");
    m_engine.Reply(R"({"items":[)"
                   R"({"code":"SH600000","name":"浦发银行","last":12.345,"pre_close":"12.5","open":12,"high":12.994,"low":11.999,)"
                   R"("change":-1.234,"change_pct":-0.456,"volume":123456.6,"bid1":10.01,"ask1":10.02},)"
                   R"({"code":"sz300905","change":0.5,"change_pct":1.0,"volume":"abc"},)"
                   R"({"code":"sz000001","last":9.9}]})");
    auto page = ShowPage();
    page->OnPageActivated();
    ASSERT_TRUE(Settled(*page));

    KsGridCtrl* grid = Grid(*page);
    const QStringList first = {"sh600000", "浦发银行", "12.35", "-0.46%", "-1.23", "12.00", "12.99",
                               "12.00", "12.50", "123457", "10.01", "10.02", "0.01"};
    const QStringList second = {"sz300905", "", "0.00", "+1.00%", "+0.50", "0.00", "0.00",
                                "0.00", "0.00", "0", "0.00", "0.00", "--"};
    for (int column = 0; column < first.size(); ++column) {
        EXPECT_EQ(grid->CellText(0, column), first[column]) << column;
        EXPECT_EQ(grid->CellText(1, column), second[column]) << column;
    }
    EXPECT_TRUE(QTime::fromString(grid->CellText(0, 13), QStringLiteral("HH:mm:ss")).isValid());
    EXPECT_EQ(grid->CellText(1, 13), grid->CellText(0, 13));
    for (int column = 1; column < 14; ++column)
        EXPECT_TRUE(grid->CellText(2, column).isEmpty()) << column;
    EXPECT_EQ(StatusLine(*page), QStringLiteral("行情引擎在线 · 自选 3 支 · 已更新 2 支"));

    // A reply without the items key changes nothing on the page.
    m_engine.Reply(R"({"error":"busy"})");
    page->OnPageActivated();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(grid->CellText(0, 2), QStringLiteral("12.35"));
    EXPECT_EQ(grid->CellText(1, 12), QStringLiteral("--"));
    EXPECT_EQ(StatusLine(*page), QStringLiteral("行情引擎在线 · 自选 3 支 · 已更新 2 支"));
    m_engine.Reply(R"({"items":[]})");
    page->OnPageActivated();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(StatusLine(*page), QStringLiteral("行情引擎在线 · 自选 3 支 · 已更新 0 支"));
}

// The spread is ask1 minus bid1 and is shown only when both are above zero, for example 12.53 -
// 12.5 = 0.03. A side that is zero, negative or absent gives "--".
TEST_F(VelQuotePageTest, SpreadNeedsBothSidesOfTheBook)
{
    struct Case {
        const char* code;
        const char* book; // the bid1 and ask1 fields of the item
        QString spread;
    } cases[] = {
        {"sh600001", R"("bid1":10.01,"ask1":10.02)", "0.01"},
        {"sh600002", R"("bid1":"12.5","ask1":"12.53")", "0.03"},
        {"sh600003", R"("bid1":29.62,"ask1":0)", "--"},  // limit up: no sellers
        {"sh600004", R"("bid1":0,"ask1":24.24)", "--"},  // limit down: no buyers
        {"sh600005", R"("bid1":29.62)", "--"},
        {"sh600006", R"("ask1":24.24)", "--"},
        {"sh600007", R"("last":10)", "--"},
        {"sh600008", R"("bid1":-1,"ask1":10)", "--"},
    };
    // ShowItems uses these codes for both the watchlist and the reply, in this order, so grid row
    // i belongs to cases[i]. The codes must therefore differ, or rows would merge.
    std::vector<std::pair<std::string, std::string>> items;
    for (const Case& c : cases)
        items.emplace_back(c.code, c.book);
    auto page = ShowItems(items);

    KsGridCtrl* grid = Grid(*page);
    ASSERT_EQ(grid->RowCount(), static_cast<int>(std::size(cases)));
    for (int row = 0; row < grid->RowCount(); ++row)
        EXPECT_EQ(grid->CellText(row, 12), cases[row].spread) << cases[row].code;
}

// Funds move in steps of 0.001 yuan and keep that digit in every price
// column; shares show two decimals.
TEST_F(VelQuotePageTest, FundPricesKeepTheirThirdDecimal)
{
    // Every code gets this same quote, so any difference in the cells comes from the code alone.
    const std::string quote =
        R"("last":3.456,"change":-0.012,"open":3.461,"high":3.47,"low":3.449,"pre_close":3.468,)"
        R"("volume":1000,"bid1":3.454,"ask1":3.456)";
    // The spread is taken from the unrounded prices: 3.456 - 3.454 = 0.002, which a share shows as
    // 0.00. Subtracting the displayed 3.46 and 3.45 would give 0.01 instead.
    const QStringList fund = {"3.456", "-0.012", "3.461", "3.470", "3.449", "3.468", "1000", "3.454", "3.456", "0.002"};
    const QStringList share = {"3.46", "-0.01", "3.46", "3.47", "3.45", "3.47", "1000", "3.45", "3.46", "0.00"};
    const std::pair<const char*, const QStringList*> cases[] = {
        {"sh510300", &fund}, {"sz159915", &fund}, {"sz161725", &fund}, {"sz184801", &fund},
        {"sh600000", &share}, {"sz300750", &share}, {"sh688981", &share}, {"bj830799", &share},
    };
    std::vector<std::pair<std::string, std::string>> items;
    for (const auto& c : cases)
        items.emplace_back(c.first, quote);
    auto page = ShowItems(items);

    KsGridCtrl* grid = Grid(*page);
    ASSERT_EQ(grid->RowCount(), static_cast<int>(std::size(cases)));
    // 现价, then 涨跌 to 买卖价差 after the percentage.
    const int columns[] = {2, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int row = 0; row < grid->RowCount(); ++row) {
        for (int i = 0; i < static_cast<int>(std::size(columns)); ++i)
            EXPECT_EQ(grid->CellText(row, columns[i]), (*cases[row].second)[i]) << cases[row].first << " " << columns[i];
        // The quote has no change_pct, so it reads as zero, which takes the plus sign and two
        // decimals for funds as well.
        EXPECT_EQ(grid->CellText(row, 3), QStringLiteral("+0.00%")) << cases[row].first;
    }
}

TEST_F(VelQuotePageTest, IdenticalBodiesOnTicksTouchNoCell)
{
    m_engine.Reply(R"({"items":[{"code":"sh600000","last":10}]})");
    auto page = ShowPage();
    KsGridCtrl* grid = Grid(*page);
    page->OnTick();
    ASSERT_TRUE(Settled(*page));
    ASSERT_EQ(grid->CellText(0, 2), QStringLiteral("10.00"));

    // The grid hears of every change of its records.
    QSignalSpy changed(grid->View()->model(), &QAbstractItemModel::dataChanged);
    page->Item<QLabel>(IDC_QUOTE_STATUS)->setText(QStringLiteral("前一次"));
    page->OnTick();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(m_engine.Count(), 2);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(StatusLine(*page), QStringLiteral("前一次"));

    // A forced refresh applies the same body again; a changed body on a tick
    // too, and the grid hears of the cells that changed, not the others of
    // their row (the time may have moved on meanwhile).
    page->OnPageActivated();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(StatusLine(*page), QStringLiteral("行情引擎在线 · 自选 3 支 · 已更新 1 支"));
    changed.clear();
    m_engine.Reply(R"({"items":[{"code":"sh600000","last":10.5}]})");
    page->OnTick();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(grid->CellText(0, 2), QStringLiteral("10.50"));
    bool priceTold = false;
    for (const QList<QVariant>& signal : changed) {
        const QModelIndex from = signal.at(0).toModelIndex();
        const QModelIndex to = signal.at(1).toModelIndex();
        EXPECT_EQ(from.row(), 0);
        EXPECT_EQ(to.row(), 0);
        EXPECT_TRUE(from.column() == 2 || from.column() == 13) << from.column();
        priceTold = priceTold || (from.column() <= 2 && to.column() >= 2);
    }
    EXPECT_TRUE(priceTold);
}

TEST_F(VelQuotePageTest, EngineGoingAwayShowsTheOfflineTextOnce)
{
    m_engine.Reply(R"({"items":[{"code":"sh600000","last":10}]})");
    auto page = ShowPage();
    EXPECT_EQ(StatusLine(*page), QStringLiteral("未连接行情引擎"));
    page->OnPageActivated();
    ASSERT_TRUE(Settled(*page));
    ASSERT_EQ(StatusLine(*page), QStringLiteral("行情引擎在线 · 自选 3 支 · 已更新 1 支"));

    ClosedPort gone;
    // The page is already running, so it has to read the engine address anew for each request in
    // order to follow this change.
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", gone.Port());
    page->OnTick();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(StatusLine(*page), kOffline);
    // Losing the engine changes the status line only; the last known prices stay in the grid.
    EXPECT_EQ(Grid(*page)->CellText(0, 2), QStringLiteral("10.00"));

    // The marker shows that a second failed tick leaves the status line alone, while the forced
    // refresh further down writes the offline text again.
    page->Item<QLabel>(IDC_QUOTE_STATUS)->setText(QStringLiteral("别处写的"));
    page->OnTick();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(StatusLine(*page), QStringLiteral("别处写的"));
    page->OnPageActivated();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(StatusLine(*page), kOffline);

    // Back with the very answer it gave before going away: online again,
    // though nothing has moved.
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", m_engine.Port());
    // Ticks normally skip a body equal to the last one. After a failure that shortcut must not
    // apply, or the offline text would stay although the engine answers.
    page->OnTick();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(StatusLine(*page), QStringLiteral("行情引擎在线 · 自选 3 支 · 已更新 1 支"));

    // An engine answering outside 200..299 counts as gone too.
    m_engine.Reply(R"({"items":[]})", 503);
    page->Item<QLabel>(IDC_QUOTE_STATUS)->setText(QStringLiteral("别处写的"));
    // A tick is enough to write the offline text here, because the reply before it had put the
    // page back online.
    page->OnTick();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(StatusLine(*page), kOffline);
}

// An engine that refuses a list too long for it runs: the page says what it
// refused, and says it again when the refusal turns into silence.
TEST_F(VelQuotePageTest, AnEngineRefusingTheListSaysSo)
{
    // Only 413 (content too large) and 414 (URI too long) blame the length of the list; other
    // error codes read as an engine that is not there.
    struct Case {
        int status;
        QString text;
    } cases[] = {
        {414, QStringLiteral("自选代码过多，行情引擎拒绝了请求（http 414）")},
        {413, QStringLiteral("自选代码过多，行情引擎拒绝了请求（http 413）")},
        {404, kOffline},
        {500, kOffline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The previous pass ended on a closed port, so the address has to be set back before the
        // new page asks for quotes.
        SessionRecord::Instance().SetEngineAddress("127.0.0.1", m_engine.Port());
        m_engine.Reply(R"({"items":[{"code":"sh600000","last":10}]})");
        auto page = ShowPage();
        page->OnPageActivated();
        ASSERT_TRUE(Settled(*page));
        m_engine.Reply(R"({"error":"x"})", c.status);
        page->OnTick();
        ASSERT_TRUE(Settled(*page));
        EXPECT_EQ(StatusLine(*page), c.text);
        EXPECT_EQ(Grid(*page)->CellText(0, 2), QStringLiteral("10.00"));

        ClosedPort gone;
        SessionRecord::Instance().SetEngineAddress("127.0.0.1", gone.Port());
        // For 413 and 414 this tick goes from one failure to another, and the text still has to
        // change. Remembering merely that the last request failed would leave the refusal on
        // screen.
        page->OnTick();
        ASSERT_TRUE(Settled(*page));
        EXPECT_EQ(StatusLine(*page), kOffline);
    }
}

TEST_F(VelQuotePageTest, TickFollowsTheAutoRefreshSetting)
{
    WriteIni("AutoRefresh=0\n");
    auto page = ShowPage();
    EXPECT_FALSE(page->AutoRefresh());
    page->OnTick();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(m_engine.Count(), 0);

    ConfigStore::Instance().SetBool(IniKeys::kAutoRefresh, true);
    page->OnTick();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(m_engine.Count(), 1);
    ConfigStore::Instance().SetBool(IniKeys::kAutoRefresh, false);
    page->OnTick();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(m_engine.Count(), 1);
    page->OnPageActivated();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(m_engine.Count(), 2);
}

// Shown and refreshing by itself, the page asks for the background codes
// the watchlist lacks at the end of its own request and hands the reply's
// quotes over, success or failure; its rows and counts stay the
// watchlist's. Not refreshing by itself, or hidden, it asks for its own.
TEST_F(VelQuotePageTest, BackgroundCodesRideAtTheEndWhileTheListRefreshesInView)
{
    VelBackgroundQuotes background;
    background.SetCodes("strip", {"sh000001", "SH600000"});
    QSignalSpy quoted(&background, &VelBackgroundQuotes::Quoted);
    QSignalSpy unquoted(&background, &VelBackgroundQuotes::Unquoted);
    WriteIni("WatchCodes=sh600000,sz300905\n");
    m_engine.Reply(R"({"items":[{"code":"sh600000","last":10},{"code":"sz300905","last":20},)"
                   R"({"code":"sh000001","last":3300}]})");
    auto page = ShowPage();
    page->CarryAlong(&background);
    page->OnTick();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(m_engine.Targets().back(), "/api/quote?codes=sh600000%2Csz300905%2Csh000001");
    ASSERT_EQ(quoted.count(), 1);
    const auto items = quoted.at(0).at(0).value<std::vector<EngineApi::QuoteItem>>();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].code, "sh000001");
    EXPECT_EQ(Grid(*page)->RowCount(), 2);
    EXPECT_EQ(StatusLine(*page), QStringLiteral("行情引擎在线 · 自选 2 支 · 已更新 2 支"));

    m_engine.Reply("{}", 503);
    page->OnTick();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(unquoted.count(), 1);

    const std::string alone = "/api/quote?codes=sh600000%2Csz300905";
    ConfigStore::Instance().SetBool(IniKeys::kAutoRefresh, false);
    EXPECT_FALSE(page->CarriesBackgroundQuotes());
    page->OnPageActivated();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(m_engine.Targets().back(), alone);
    ConfigStore::Instance().SetBool(IniKeys::kAutoRefresh, true);
    EXPECT_TRUE(page->CarriesBackgroundQuotes());
    m_host.hide();
    EXPECT_FALSE(page->CarriesBackgroundQuotes());
    page->OnTick();
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(m_engine.Targets().back(), alone);
    EXPECT_EQ(quoted.count(), 1);
    EXPECT_EQ(unquoted.count(), 1);
}

TEST_F(VelQuotePageTest, ColumnsAndLayout)
{
    auto page = ShowPage();
    KsGridCtrl* grid = Grid(*page);
    EXPECT_EQ(grid->EmptyText(), QStringLiteral("输入股票代码（如 600000、300905、sh688981）后点“查询”或“加自选”"));
    const QStringList titles = {"代码", "名称", "现价", "涨跌幅", "涨跌", "今开", "最高",
                                "最低", "昨收", "总手", "买一", "卖一", "买卖价差", "更新"};
    const int widths[] = {96, 110, 76, 80, 72, 72, 72, 72, 72, 86, 72, 72, 78, 72};
    const QAbstractItemModel* model = grid->View()->model();
    for (int column = 0; column < 14; ++column) {
        EXPECT_EQ(grid->Heading(column), titles[column]);
        EXPECT_EQ(grid->ColumnWidth(column), widths[column]);
        const bool left = column < 2 || column == 13;
        EXPECT_EQ(model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                  left ? Qt::AlignLeft : Qt::AlignRight) << column;
    }

    page->resize(800, 500);
    EXPECT_EQ(page->Item(IDC_QUOTE_GRID)->geometry(), QRect(8, 42, 784, 450));
    EXPECT_EQ(page->Item(IDC_QUOTE_STATUS)->geometry(), QRect(276, 12, 516, 18));
    EXPECT_EQ(page->Item(IDC_QUOTE_CODE)->geometry(), QRect(34, 9, 96, 24));
    EXPECT_EQ(page->Item(IDC_QUOTE_QUERY)->geometry(), QRect(136, 8, 64, 26));
    EXPECT_EQ(page->Item(IDC_QUOTE_ADD)->geometry(), QRect(204, 8, 64, 26));
    EXPECT_EQ(DialogItem::Label(page.get(), 0)->geometry(), QRect(8, 12, 30, 18));
}

TEST_F(VelQuotePageTest, EnterInTheCodeFieldQueriesOnce)
{
    // The main window is a dialog, where Enter would also click a default
    // button: each key must query exactly once, as one click on 查询 does.
    QDialog window;
    // Declared after window, so it is destroyed first; the dialog then no longer has it as a child
    // and does not try to delete an object on the stack.
    CVelQuotePage page(&window);
    page.setGeometry(0, 0, 660, 500);
    page.show();
    window.show();
    window.activateWindow();
    // Focus takes effect only in an active window, so the field cannot get the keyboard before
    // this has succeeded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* field = page.Item<QLineEdit>(IDC_QUOTE_CODE);
    field->setFocus();

    // The cases build on each other: requests is a running total, and the second case repeats the
    // code added by the first in another spelling. The blank case comes last because the final
    // message check reads its prompt.
    struct Case {
        QString typed;
        Qt::Key key;
        int requests; // in all, after the key
        int rows;
    } cases[] = {
        {"sz000001", Qt::Key_Return, 1, 4},  // a new code: added, saved and quoted
        {" SZ000001 ", Qt::Key_Enter, 2, 4}, // a listed one: quoted again
        {" \t", Qt::Key_Return, 2, 4},       // blank: a message, no request
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Type(page, c.typed);
        QTest::keyClick(field, c.key);
        ASSERT_TRUE(Settled(page));
        EXPECT_EQ(m_engine.Count(), c.requests);
        EXPECT_EQ(Grid(page)->RowCount(), c.rows);
    }
    EXPECT_EQ(ConfigStore::Instance().GetString("VelmoraStockAgent", "WatchCodes"),
              "sh600000,sz300905,sh688981,sz000001");
    EXPECT_EQ(m_engine.Targets().back(), "/api/quote?codes=sh600000%2Csz300905%2Csh688981%2Csz000001");
    // The page is a child of window, not of m_host, yet its message can be read here: it does not
    // travel by way of the parent.
    EXPECT_EQ(m_host.Message(), QStringLiteral("请输入股票代码（如 600000 / 300905 / sh688981）"));
}

TEST_F(VelQuotePageTest, SortedRowsRefreshInPlaceAndOpenTheirOwnChart)
{
    auto page = ShowItems({{"sh600000", R"("last":10.5)"}, {"sz300905", R"("last":29.8)"}, {"sh688981", R"("last":52.1)"}});
    KsGridCtrl* grid = Grid(*page);
    ASSERT_TRUE(WaitUntil([&] { return grid->CellText(2, 2) == QStringLiteral("52.10"); }));
    auto shownCodes = [&] {
        QStringList codes;
        const QList<QStringList> shown = grid->ShownRows();
        for (qsizetype i = 1; i < shown.size(); ++i)
            codes << shown[i].value(0);
        return codes;
    };

    // 现价, largest first.
    QHeaderView* header = grid->View()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 10, header->viewport()->height() / 2));
    EXPECT_EQ(shownCodes(), QStringList({"sh688981", "sz300905", "sh600000"}));

    // The next quotes land in the rows of their codes, which move.
    m_engine.Reply(R"({"items":[{"code":"sh600000","last":10.6},{"code":"sz300905","last":60.2},)"
                   R"({"code":"sh688981","last":52.3}]})");
    page->OnTick();
    EXPECT_TRUE(WaitUntil([&] { return shownCodes().first() == QStringLiteral("sz300905"); }));
    EXPECT_EQ(shownCodes(), QStringList({"sz300905", "sh688981", "sh600000"}));
    EXPECT_EQ(grid->CellText(1, 2), QStringLiteral("60.20"));
    EXPECT_EQ(grid->CellText(2, 2), QStringLiteral("52.30"));

    // A double click on the top row opens that row's chart.
    QTreeView* view = grid->View();
    QSignalSpy history(page.get(), &CVelQuotePage::HistoryRequested);
    const QPoint top = view->visualRect(view->model()->index(0, 1)).center();
    // A double click is a click and then the second press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, top);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, top);
    ASSERT_EQ(history.count(), 1);
    EXPECT_EQ(history.at(0).at(0).toString(), QStringLiteral("sz300905"));

    // Sorting is the view's; the watchlist keeps its order and is not saved.
    EXPECT_EQ(ConfigStore::Instance().GetString("VelmoraStockAgent", "WatchCodes"), "sh600000,sz300905,sh688981");
}

// While the engine holds a quote request, the page takes input as ever,
// ticks send nothing more, and a forced refresh waits for the held reply
// and then goes out once. The held reply still fills the page after it
// stopped being shown.
TEST_F(VelQuotePageTest, RefreshRunsInTheBackgroundAndTicksSkipWhileOneIsOut)
{
    m_engine.Reply(R"({"items":[{"code":"sh600000","last":10},{"code":"sz000001","last":11}]})");
    auto page = ShowPage();
    // Closed before the tick, so the very first request gets held.
    m_gate.Close();
    page->OnTick();
    // The engine counts a request before the gate lets it answer, so a count of 1 means it is out
    // and waiting. Only then do the checks on a busy page mean anything.
    ASSERT_TRUE(WaitUntil([&] { return m_engine.Count() == 1; }));
    EXPECT_TRUE(page->Refreshing());
    EXPECT_FALSE(VelInputBlock::IsBlocked(page.get()));

    for (int i = 0; i < 5; ++i)
        page->OnTick();
    Type(*page, QStringLiteral("sz000001"));
    EXPECT_EQ(page->Item<QLineEdit>(IDC_QUOTE_CODE)->text(), QStringLiteral("sz000001"));
    Click(*page, IDC_QUOTE_ADD);
    EXPECT_EQ(m_host.Message(), QStringLiteral("已加入自选：sz000001（共 4 支）"));
    EXPECT_EQ(WatchCodes(), "sh600000,sz300905,sh688981,sz000001");
    page->hide();
    // Still blank, since no reply has been applied yet; this makes the price found after Open the
    // work of the replies released there.
    EXPECT_EQ(Grid(*page)->CellText(0, 2), QString());

    m_gate.Open();
    ASSERT_TRUE(Settled(*page));
    const std::vector<std::string> sent = m_engine.Targets();
    // Six ticks and one add make two requests: the held one, and a single one for the add.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "/api/quote?codes=sh600000%2Csz300905%2Csh688981");
    // The queued request is built from the list as it stands after the add, so it includes the new
    // code.
    EXPECT_EQ(sent[1], "/api/quote?codes=sh600000%2Csz300905%2Csh688981%2Csz000001");
    EXPECT_EQ(Grid(*page)->CellText(0, 2), QStringLiteral("10.00"));
    EXPECT_EQ(Grid(*page)->CellText(3, 2), QStringLiteral("11.00"));
    EXPECT_EQ(StatusLine(*page), QStringLiteral("行情引擎在线 · 自选 4 支 · 已更新 2 支"));
}

// Delete and the row menu manage the list; every change is saved at once,
// and the rows keep their cells as they move.
TEST_F(VelQuotePageTest, DeleteMoveAndOrderFromTheRows)
{
    const std::string stored = "600000,sz300905,SH600000,sh688981,300905,sz000001";
    WriteIni("WatchCodes=" + stored + "\n");
    m_engine.Reply(R"({"items":[{"code":"sh600000","name":"浦发银行","last":7.5},)"
                   R"({"code":"sz300905","last":30.25},{"code":"sh688981","last":88.8},{"code":"sz000001","last":0}]})");
    auto page = ShowPage();
    page->OnPageActivated();
    ASSERT_TRUE(Settled(*page));
    // Reply items find their rows by the canonical form; the stored value
    // stays as it was until the list changes.
    EXPECT_EQ(Column(*page, 0), (QStringList{"600000", "sz300905", "sh688981", "sz000001"}));
    EXPECT_EQ(Column(*page, 2), (QStringList{"7.50", "30.25", "88.80", "0.00"}));
    EXPECT_EQ(Grid(*page)->CellText(0, 1), QStringLiteral("浦发银行"));
    EXPECT_EQ(WatchCodes(), stored);

    // The menu of the last row cannot move it down; of the first, not up.
    // The grid's own export follows the page's entries.
    using Entries = std::vector<std::pair<QString, bool>>;
    EXPECT_EQ(MenuOfRow(*page, 3), (Entries{{"删除自选", true}, {"上移", true}, {"下移", false}, {"置顶", true},
                                            {"买入", true}, {"卖出", true}, {"设置预警…", true}, {"预警列表…", true},
                                            {"导出 CSV…", true}}));
    EXPECT_EQ(MenuOfRow(*page, 0), (Entries{{"删除自选", true}, {"上移", false}, {"下移", true}, {"置顶", false},
                                            {"买入", true}, {"卖出", true}, {"设置预警…", true}, {"预警列表…", true},
                                            {"导出 CSV…", true}}));
    EXPECT_EQ(WatchCodes(), stored);

    struct Step {
        int row;
        QString entry; // "Delete" presses the key on the selected row
        QStringList codes;
        QStringList prices;
        int selected;
    } steps[] = {
        {2, "置顶", {"sh688981", "600000", "sz300905", "sz000001"}, {"88.80", "7.50", "30.25", "0.00"}, 0},
        {0, "下移", {"600000", "sh688981", "sz300905", "sz000001"}, {"7.50", "88.80", "30.25", "0.00"}, 1},
        {3, "上移", {"600000", "sh688981", "sz000001", "sz300905"}, {"7.50", "88.80", "0.00", "30.25"}, 2},
        {1, "Delete", {"600000", "sz000001", "sz300905"}, {"7.50", "0.00", "30.25"}, -1},
        {2, "删除自选", {"600000", "sz000001"}, {"7.50", "0.00"}, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.entry.toStdString());
        const QString code = Grid(*page)->CellText(s.row, 0);
        if (s.entry == "Delete") {
            QTreeView* view = Grid(*page)->View();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, Grid(*page)->RowRect(s.row).center());
            QTest::keyClick(view, Qt::Key_Delete);
        } else {
            ChooseForRow(*page, s.row, s.entry);
        }
        EXPECT_EQ(Column(*page, 0), s.codes);
        EXPECT_EQ(Column(*page, 2), s.prices);
        EXPECT_EQ(WatchCodes(), s.codes.join(',').toStdString());
        if (s.selected >= 0)
            EXPECT_EQ(Grid(*page)->SelectedRow(), s.selected);
        else
            EXPECT_EQ(m_host.Message(), QStringLiteral("已删除自选：%1（共 %2 支）").arg(code).arg(s.codes.size()));
    }

    // 买入 and 卖出 offer the row's code, side and last price; a row without
    // a trade offers no price.
    QSignalSpy orders(page.get(), &CVelQuotePage::OrderRequested);
    ChooseForRow(*page, 0, QStringLiteral("买入"));
    ChooseForRow(*page, 1, QStringLiteral("卖出"));
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(orders[0], (QVariantList{QStringLiteral("600000"), false, QStringLiteral("7.50")}));
    EXPECT_EQ(orders[1], (QVariantList{QStringLiteral("sz000001"), true, QString()}));

    // Removed, a code can be added again, in any spelling; the last removal
    // empties the list.
    Type(*page, QStringLiteral("SZ300905"));
    Click(*page, IDC_QUOTE_ADD);
    EXPECT_EQ(m_host.Message(), QStringLiteral("已加入自选：SZ300905（共 3 支）"));
    ASSERT_TRUE(Settled(*page));
    EXPECT_EQ(Grid(*page)->CellText(2, 2), QStringLiteral("30.25"));
    EXPECT_EQ(WatchCodes(), "600000,sz000001,SZ300905");
    for (int left = 2; left >= 0; --left)
        ChooseForRow(*page, 0, QStringLiteral("删除自选"));
    EXPECT_EQ(WatchCodes(), "");
    EXPECT_EQ(m_host.Message(), QStringLiteral("已删除自选：SZ300905（共 0 支）"));
    EXPECT_EQ(StatusLine(*page), QStringLiteral("自选为空：输入代码后点“查询”或“加自选”"));
    const int sentBefore = m_engine.Count();
    page->OnTick();
    EXPECT_EQ(m_engine.Count(), sentBefore);
}

} // namespace

namespace {

// 上移, 下移 and 置顶 on a sorted list end the sort first, so the move shows
// and the selection stays on the moved code: Delete right after removes it.
TEST_F(VelQuotePageTest, MovesUnderASortSelectTheMovedCode)
{
    const std::string stored = "sh600000,sz300905,sh688981,sz000001";
    m_engine.Reply(R"({"items":[{"code":"sh600000","last":7.5},{"code":"sz300905","last":30.25},)"
                   R"({"code":"sh688981","last":88.8},{"code":"sz000001","last":11}]})");
    struct Case {
        int column; // -1: not sorted
        KsGridSort direction;
        const char* entry;
        QString code;
        std::string moved;
        std::string afterDelete;
    } cases[] = {
        {2, KsGridSort::Descending, "置顶", "sz000001", "sz000001,sh600000,sz300905,sh688981",
         "sh600000,sz300905,sh688981"},
        {2, KsGridSort::Ascending, "上移", "sh688981", "sh600000,sh688981,sz300905,sz000001",
         "sh600000,sz300905,sz000001"},
        {2, KsGridSort::Descending, "下移", "sz300905", "sh600000,sh688981,sz300905,sz000001",
         "sh600000,sh688981,sz000001"},
        {0, KsGridSort::Ascending, "下移", "sh600000", "sz300905,sh600000,sh688981,sz000001",
         "sz300905,sh688981,sz000001"},
        {0, KsGridSort::Descending, "置顶", "sh688981", "sh688981,sh600000,sz300905,sz000001",
         "sh600000,sz300905,sz000001"},
        {-1, KsGridSort::None, "上移", "sz000001", "sh600000,sz300905,sz000001,sh688981",
         "sh600000,sz300905,sh688981"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " " + c.entry + " " + c.code.toStdString());
        WriteIni("WatchCodes=" + stored + "\n");
        auto page = ShowPage();
        page->OnPageActivated();
        ASSERT_TRUE(Settled(*page));
        KsGridCtrl* grid = Grid(*page);
        grid->SortBy(c.column, c.direction);
        QTreeView* view = grid->View();
        int shownAt = -1;
        const QList<QStringList> shown = grid->ShownRows();
        for (qsizetype i = 1; i < shown.size(); ++i) {
            if (shown[i].value(0) == c.code)
                shownAt = grid->RowOf(view->model()->index(int(i - 1), 0));
        }
        ASSERT_GE(shownAt, 0);

        ChooseForRow(*page, shownAt, QString::fromUtf8(c.entry));
        EXPECT_EQ(WatchCodes(), c.moved);
        EXPECT_EQ(grid->SortColumn(), -1);
        ASSERT_GE(grid->SelectedRow(), 0);
        EXPECT_EQ(grid->CellText(grid->SelectedRow(), 0), c.code);
        EXPECT_EQ(grid->CellText(grid->RowOf(view->currentIndex()), 0), c.code);
        EXPECT_EQ(grid->ShownRows().size(), 5);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(grid->ShownRows()[i + 1][0], grid->CellText(i, 0)) << "shown in the list's order";

        QTest::keyClick(view, Qt::Key_Delete);
        EXPECT_EQ(WatchCodes(), c.afterDelete);
        EXPECT_EQ(m_host.Message(), QStringLiteral("已删除自选：%1（共 3 支）").arg(c.code));
    }
}

// A move takes each row's whole quote with it: its cells, their rise and
// fall, and a code not quoted yet stays without one.
TEST_F(VelQuotePageTest, AMovedRowKeepsItsQuoteAndColours)
{
    WriteIni("WatchCodes=sh600000,sz300905,sh688981\n");
    m_engine.Reply(R"({"items":[{"code":"sh600000","last":7.5,"change":0.1,"change_pct":1.35},)"
                   R"({"code":"sz300905","last":30.25,"change":-0.5,"change_pct":-1.63}]})");
    auto page = ShowPage();
    page->OnPageActivated();
    ASSERT_TRUE(Settled(*page));
    KsGridCtrl* grid = Grid(*page);
    using Trend = KsRiseFall::Trend;
    struct Row {
        const char* code;
        const char* price;
        Trend trend;
    };
    const auto expect = [&](const std::vector<Row>& rows) {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            EXPECT_EQ(grid->CellText(r, 0), QString::fromUtf8(rows[r].code)) << r;
            EXPECT_EQ(grid->CellText(r, 2), QString::fromUtf8(rows[r].price)) << r;
            EXPECT_EQ(grid->CellTrend(r, 2), rows[r].trend) << r;
            EXPECT_EQ(grid->CellTrend(r, 3), rows[r].trend) << r;
        }
    };
    expect({{"sh600000", "7.50", Trend::Rising}, {"sz300905", "30.25", Trend::Falling}, {"sh688981", "", Trend::Flat}});
    ConfigStore::Instance().SetBool(IniKeys::kAutoRefresh, false);
    ChooseForRow(*page, 2, QStringLiteral("置顶"));
    expect({{"sh688981", "", Trend::Flat}, {"sh600000", "7.50", Trend::Rising}, {"sz300905", "30.25", Trend::Falling}});
    ChooseForRow(*page, 1, QStringLiteral("下移"));
    expect({{"sh688981", "", Trend::Flat}, {"sz300905", "30.25", Trend::Falling}, {"sh600000", "7.50", Trend::Rising}});
}

} // namespace

// An INI file that cannot be written (here: its directory is gone) keeps
// no change of the list: each says so instead of its own message, and the
// list holds for this run.
TEST_F(VelQuotePageTest, ChangesThatCannotBeSavedSaySo)
{
    WriteIni("WatchCodes=sh600000,sz300905,sh688981\n");
    auto page = ShowPage();
    ConfigStore::Instance().SetPath(m_dir.File("gone/VelmoraStockAgent.ini"));
    const QString failed = QStringLiteral("自选保存失败：无法写入配置文件");
    struct Step {
        const char* name;
        std::function<void()> act;
        QStringList codes;
    } steps[] = {
        {"加自选 of one code", [&] { Type(*page, QStringLiteral("sz000001")); Click(*page, IDC_QUOTE_ADD); },
         {"sh600000", "sz300905", "sh688981", "sz000001"}},
        {"加自选 of several", [&] { Type(*page, QStringLiteral("600036,sh600000")); Click(*page, IDC_QUOTE_ADD); },
         {"sh600000", "sz300905", "sh688981", "sz000001", "600036"}},
        {"置顶", [&] { ChooseForRow(*page, 2, QStringLiteral("置顶")); },
         {"sh688981", "sh600000", "sz300905", "sz000001", "600036"}},
        {"下移", [&] { ChooseForRow(*page, 0, QStringLiteral("下移")); },
         {"sh600000", "sh688981", "sz300905", "sz000001", "600036"}},
        {"上移", [&] { ChooseForRow(*page, 4, QStringLiteral("上移")); },
         {"sh600000", "sh688981", "sz300905", "600036", "sz000001"}},
        {"删除自选", [&] { ChooseForRow(*page, 1, QStringLiteral("删除自选")); },
         {"sh600000", "sz300905", "600036", "sz000001"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        KsStatusBar::SetCurrentMessage(QString());
        s.act();
        EXPECT_EQ(m_host.Message(), failed);
        EXPECT_EQ(Column(*page, 0), s.codes);
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("gone")));
}
