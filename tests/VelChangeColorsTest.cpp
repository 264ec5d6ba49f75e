// The colours of rises and falls on the watchlist and the funds page: each
// cell's colour for rising, falling and unchanged values under each of the
// three settings, with the pages fed by loopback services.
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "EndToEndWait.h"
#include "KitPixels.h"
#include "PageHostWindow.h"
#include "PageTestService.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "support/TempDir.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsRiseFall.h"
#include "ui/kit/KsTheme.h"
#include "ui/pages/VelChangeColors.h"
#include "ui/pages/VelDepthPainter.h"
#include "ui/pages/VelDepthPanel.h"
#include "ui/pages/VelPositionPage.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/res/ResourceIds.h"

namespace {

using Scheme = KsRiseFall::Scheme;

// The expected colour of a cell written as one letter: R rising, F
// falling, '-' the text colour.
QColor Expected(char letter, Scheme scheme)
{
    const KsPalette& p = KsTheme::Palette();
    if (letter == '-' || scheme == Scheme::Plain)
        return p.GridText;
    const bool red = (letter == 'R') == (scheme == Scheme::RedRising);
    return red ? p.GridRise : p.GridFall;
}

struct RowCase {
    const char* what;
    const char* fields; // JSON fields of the item or position
    const char* colours; // one letter per column, from the first checked one
};

// Each row's cells from firstColumn on, against the letters of its case,
// under every scheme, in both themes.
template <size_t N>
void ExpectColours(const KsGridCtrl& grid, const RowCase (&cases)[N], int firstColumn)
{
    for (const bool dark : {true, false}) {
        KsTheme::SetDark(dark);
        for (const Scheme scheme : {Scheme::Plain, Scheme::RedRising, Scheme::GreenRising}) {
            KsRiseFall::SetScheme(scheme);
            for (size_t row = 0; row < N; ++row) {
                const std::string letters = cases[row].colours;
                for (size_t i = 0; i < letters.size(); ++i) {
                    const int column = firstColumn + static_cast<int>(i);
                    const QColor got = KsRiseFall::CellText(grid.CellTrend(static_cast<int>(row), column));
                    EXPECT_EQ(got, Expected(letters[i], scheme))
                        << cases[row].what << ", column " << column << " ("
                        << grid.Heading(column).toStdString() << "), scheme "
                        << VelChangeColors::IniText(scheme) << (dark ? ", dark" : ", light");
                }
            }
        }
    }
}

class ChangeColorsTest : public ::testing::Test {
protected:
    void SetUp() override { ConfigStore::Instance().SetPath(m_dir.File("VelmoraStockAgent.ini")); }
    void TearDown() override
    {
        KsRiseFall::SetScheme(Scheme::Plain);
        KsTheme::SetDark(true);
    }

    TempDir m_dir;
    PageHostWindow m_host;
};

TEST_F(ChangeColorsTest, WatchlistCellsByChangeAndAgainstThePreviousClose)
{
    // Columns 现价 涨跌幅 涨跌 今开 最高 最低 昨收 总手 买一 卖一 买卖价差 更新.
    const RowCase cases[] = {
        {"rising", R"("pre_close":10,"last":10.5,"change":0.5,"change_pct":5,"open":10.2,"high":10.6,)"
                   R"("low":9.9,"volume":12000,"bid1":10.49,"ask1":10.5)",
         "RRRRRF--RR--"},
        {"falling", R"("pre_close":10,"last":9.5,"change":-0.5,"change_pct":-5,"open":9.8,"high":10.1,)"
                    R"("low":9.4,"volume":8000,"bid1":9.49,"ask1":9.5)",
         "FFFFRF--FF--"},
        {"unchanged", R"("pre_close":10,"last":10,"change":0,"change_pct":0,"open":10,"high":10,)"
                      R"("low":10,"volume":100,"bid1":10,"ask1":10.01)",
         "---------R--"},
        // At the lower limit the bid side is empty; the engine sent no open.
        {"limit down", R"("pre_close":10,"last":9,"change":-1,"change_pct":-10,"high":9.5,)"
                       R"("low":9,"volume":500,"bid1":0,"ask1":9)",
         "FFF-FF---F--"},
        // A change too small to show is no change; a fund compares at 0.001.
        {"hidden digits", R"("pre_close":10,"last":10.004,"change":0.004,"change_pct":0.04,"open":10.004,)"
                          R"("high":10.006,"low":9.996,"bid1":10.001,"ask1":9.994)",
         "----R----F--"},
        {"fund", R"("pre_close":4,"last":4.001,"change":0.001,"change_pct":0.03,"open":3.999,"high":4.002,)"
                 R"("low":3.999,"bid1":4,"ask1":4.001)",
         "RRRFRF---R--"},
    };
    const char* const codes[] = {"sh600000", "sz300905", "sh688981", "sz000001", "sh601398", "sh510300"};
    static_assert(std::size(codes) == std::size(cases));

    PageTestService engine(false, "/api/quote");
    std::string watch;
    std::string body;
    for (size_t i = 0; i < std::size(cases); ++i) {
        watch += std::string(i ? "," : "") + codes[i];
        body += std::string(i ? "," : "") + R"({"code":")" + codes[i] + R"(",)" + cases[i].fields + "}";
    }
    ConfigStore::Instance().SetString(IniKeys::kWatchCodes, watch);
    engine.Reply(R"({"items":[)" + body + "]}");
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());

    auto page = std::make_unique<CVelQuotePage>(&m_host);
    m_host.Show(page.get());
    page->OnPageActivated();
    KsGridCtrl* grid = KsGridCtrl::FromWindow(page->Item(IDC_QUOTE_GRID));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !grid->CellText(static_cast<int>(std::size(cases)) - 1, 2).isEmpty(); }));
    ASSERT_EQ(grid->Heading(2), QStringLiteral("现价"));
    ExpectColours(*grid, cases, 2);

    // The next refresh re-marks what moved: the rising row now falls.
    const std::string fallen = R"({"code":"sh600000","pre_close":10,"last":9.9,"change":-0.1,"change_pct":-1,)"
                               R"("open":10.2,"high":10.6,"low":9.9,"bid1":9.89,"ask1":9.9})";
    engine.Reply(R"({"items":[)" + fallen + "]}");
    page->OnPageActivated();
    ASSERT_TRUE(WaitUntil([&] { return grid->CellText(0, 2) == QStringLiteral("9.90"); }));
    const RowCase after[] = {{"fallen", "", "FFFRRF--FF--"}};
    ExpectColours(*grid, after, 2);
}

TEST_F(ChangeColorsTest, FundsPageProfitCellsByTheirSign)
{
    // Columns 代码 名称 持仓 可用 成本价 现价 市值 浮动盈亏 盈亏比例.
    const RowCase cases[] = {
        {"gain", R"("code":"sh600000","qty":1000,"avail":1000,"cost":10,"price":10.5,"market_value":10500,"pnl":500)",
         "-------RR"},
        {"loss", R"("code":"sz300905","qty":200,"avail":200,"cost":8,"price":7.5,"market_value":1500,"pnl":-100)",
         "-------FF"},
        {"even", R"("code":"sh688981","qty":200,"avail":0,"cost":50,"price":50,"market_value":10000,"pnl":0)",
         "---------"},
        // No cost: the ratio shows 0 and stays plain while the loss is coloured.
        {"no cost", R"("code":"sz000001","qty":100,"avail":100,"cost":0,"price":9,"market_value":900,"pnl":-3)",
         "-------F-"},
        {"rounds to zero", R"("code":"sh601398","qty":100,"avail":100,"cost":5,"price":5,"market_value":500,)"
                           R"("pnl":0.004)",
         "---------"},
    };
    PageTestService counter(false, "/api/account.php");
    std::string positions;
    for (size_t i = 0; i < std::size(cases); ++i)
        positions += std::string(i ? "," : "") + "{" + cases[i].fields + "}";
    counter.Reply(R"({"ok":true,"total_asset":1,"cash":1,"market_value":0,"pnl":0,"positions":[)" + positions
                  + "]}");
    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase(counter.Url());
    session.Account = "alice";
    session.Token = "t";

    auto page = std::make_unique<CVelPositionPage>(&m_host);
    m_host.Show(page.get());
    page->OnPageActivated();
    KsGridCtrl* grid = KsGridCtrl::FromWindow(page->Item(IDC_POSITION_GRID));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return grid->RowCount() == static_cast<int>(std::size(cases)); }));
    ExpectColours(*grid, cases, 0);
}

// The value as printf prints it with `decimals` digits, read back: the
// texts a cell shows, compared as numbers.
double Printed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::strtod(text, nullptr);
}

KsRiseFall::Trend PrintedOrder(double a, double b, int decimals)
{
    const double x = Printed(a, decimals), y = Printed(b, decimals);
    return x > y ? KsRiseFall::Trend::Rising : x < y ? KsRiseFall::Trend::Falling : KsRiseFall::Trend::Flat;
}

// The colours found in a rectangle of an image.
std::set<QRgb> ColoursIn(const QImage& image, const QRect& rect)
{
    std::set<QRgb> found;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            found.insert(image.pixel(x, y));
    return found;
}

// The order book of 交易: each level's price against 昨收 (a level equal to
// it, and an empty one, keep the text colour), 涨停 in the rising colour and
// 跌停 in the falling one; with 不着色 all of it as before.
TEST(ChangeColorsDepth, LevelsAgainstThePreviousCloseAndTheLimits)
{
    EngineApi::QuoteItem item;
    item.pre_close = 10.00;
    item.limit_up = 11.00;
    item.limit_down = 9.00;
    item.ask1 = 10.02;
    item.ask2 = 10.00;
    item.bid1 = 9.98;
    item.ask1_vol = item.ask2_vol = item.bid1_vol = 1000;
    const char expected[VelDepthView::kRows + 1] = "---" "-" "R" "F" "----";
    QWidget host;
    VelDepthPanel panel(&host);
    panel.ShowBook(QStringLiteral("sh600000"), item);
    for (const bool dark : {true, false}) {
        KsTheme::SetDark(dark);
        const KsPalette& p = KsTheme::Palette();
        for (const Scheme scheme : {Scheme::Plain, Scheme::RedRising, Scheme::GreenRising}) {
            KsRiseFall::SetScheme(scheme);
            const QRect rect(0, 0, 220, VelDepthPainter::Height());
            QImage image(rect.size(), QImage::Format_RGB32);
            QPainter painter(&image);
            // Unblended glyphs, so each text shows in its pen's own colour.
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            QFont font = KsTheme::Font(13, false);
            font.setStyleStrategy(QFont::NoAntialias);
            VelDepthPainter::Paint(painter, rect, panel.View(), font);
            painter.end();
            const QColor rise = scheme == Scheme::Plain ? p.Text : Expected('R', scheme);
            const QColor fall = scheme == Scheme::Plain ? p.Text : Expected('F', scheme);
            for (int row = 0; row < VelDepthView::kRows; ++row) {
                // The price column: from the level name to three fifths of the row.
                const QRect line = VelDepthPainter::RowRect(rect, row);
                const std::set<QRgb> found = ColoursIn(image, QRect(46, line.top(), 102, line.height()));
                const char letter = expected[row];
                const QColor want = letter == 'R' ? rise : letter == 'F' ? fall : p.Text;
                EXPECT_EQ(found.count(want.rgb()), 1u) << "row " << row << " dark " << dark << " scheme " << int(scheme);
                for (const QColor& other : {Expected('R', Scheme::RedRising), Expected('F', Scheme::RedRising)}) {
                    if (other != want) {
                        EXPECT_EQ(found.count(other.rgb()), 0u) << "row " << row << " scheme " << int(scheme);
                    }
                }
            }
            // The limit line under the levels: 涨停 on the left half, 跌停 on the right.
            const int limitTop = VelDepthPainter::RowRect(rect, VelDepthView::kRows - 1).bottom() + 8;
            const std::set<QRgb> up = ColoursIn(image, QRect(0, limitTop, 110, 20));
            const std::set<QRgb> down = ColoursIn(image, QRect(110, limitTop, 110, 20));
            const QColor limitUp = scheme == Scheme::Plain ? p.TextSecondary : rise;
            const QColor limitDown = scheme == Scheme::Plain ? p.TextSecondary : fall;
            EXPECT_EQ(up.count(limitUp.rgb()), 1u) << "dark " << dark << " scheme " << int(scheme);
            EXPECT_EQ(down.count(limitDown.rgb()), 1u) << "dark " << dark << " scheme " << int(scheme);
        }
    }
    KsRiseFall::SetScheme(Scheme::Plain);
}

TEST(ChangeColorsRule, TrendsFollowThePrintedTexts)
{
    // Prices in quarter steps of the last digit around each reference, so
    // that every distance from "prints the same" to "several steps apart"
    // comes up. Among the references are values half-way between two texts
    // (10.125 exactly, 10.005 nearly) and values just past such a point
    // (10.0051, 4.00051), beside which a price most of a step away still
    // prints the same.
    for (const int decimals : {2, 3}) {
        const double step = decimals == 2 ? 0.01 : 0.001;
        for (const double reference : {10.0, 4.0, 0.5, 1234.56, 10.005, 10.125, 10.0051, 4.00051}) {
            for (int k = -40; k <= 40; ++k) {
                const double price = reference + k * step / 4;
                EXPECT_EQ(VelChangeColors::Against(price, reference, decimals),
                          PrintedOrder(price, reference, decimals))
                    << price << " against " << reference << ", " << decimals << " digits";
            }
        }
        for (int k = -40; k <= 40; ++k) {
            const double change = k * step / 4;
            EXPECT_EQ(VelChangeColors::OfSign(change, decimals), PrintedOrder(change, 0, decimals))
                << change << ", " << decimals << " digits";
        }
    }
    // A price or reference of nothing is never coloured.
    EXPECT_EQ(VelChangeColors::Against(10, 0, 2), KsRiseFall::Trend::Flat);
    EXPECT_EQ(VelChangeColors::Against(0, 10, 2), KsRiseFall::Trend::Flat);
}

TEST(ChangeColorsSetting, IniTextsAndTheSchemeLoadedFromTheIni)
{
    const struct {
        const char* text;
        Scheme scheme;
    } cases[] = {
        {"none", Scheme::Plain},         {"red-up", Scheme::RedRising}, {"green-up", Scheme::GreenRising},
        {"", Scheme::Plain},             {"Red-Up", Scheme::Plain},     {"green", Scheme::Plain},
        {" red-up", Scheme::RedRising}, // the INI reader drops blanks around a value
    };
    TempDir dir;
    ConfigStore& config = ConfigStore::Instance();
    config.SetPath(dir.File("VelmoraStockAgent.ini"));
    for (const auto& c : cases) {
        KsRiseFall::SetScheme(c.scheme == Scheme::Plain ? Scheme::GreenRising : Scheme::Plain);
        WriteFileBytes(config.Path(), std::string("[VelmoraStockAgent]\nChangeColors=") + c.text + "\n");
        VelChangeColors::FollowIni();
        EXPECT_EQ(KsRiseFall::CurrentScheme(), c.scheme) << '"' << c.text << '"';
    }
    WriteFileBytes(config.Path(), "[VelmoraStockAgent]\n");
    VelChangeColors::FollowIni();
    EXPECT_EQ(KsRiseFall::CurrentScheme(), Scheme::Plain);
    for (const Scheme scheme : {Scheme::Plain, Scheme::RedRising, Scheme::GreenRising})
        EXPECT_EQ(VelChangeColors::FromIni(VelChangeColors::IniText(scheme)), scheme);
    KsRiseFall::SetScheme(Scheme::Plain);
}

} // namespace
