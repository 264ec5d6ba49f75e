/*
 * Pins the exact results of the grid's sorting, CSV, column layout and export helpers by comparing
 * them with literal strings, bytes and states. Three of the tests run a table of cases, with
 * SCOPED_TRACE naming the case that failed. The rest call the helper directly, and the save test
 * writes under a TempDir and reads the bytes back. That last test takes its expected bytes from
 * KsGridCsv::Text, whose own format is checked against literals in the CSV test.
 */
#include "ui/kit/KsGridColumnLayout.h"
#include "ui/kit/KsGridCsv.h"
#include "ui/kit/KsGridExport.h"
#include "ui/kit/KsGridSortOrder.h"

#include "support/TempDir.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// An empty list gives an empty string, which is what the case without rows expects.
QString Joined(const QList<int>& order)
{
    QStringList parts;
    for (int row : order)
        parts << QString::number(row);
    return parts.join(QLatin1Char(' '));
}

// A key as the cases write it: "" is Blank, "#" then a number a Number,
// anything else a Text.
KsGridSortKey Key(const char* text)
{
    const QString key = QString::fromUtf8(text);
    if (key.startsWith(QLatin1Char('#')))
        return KsGridSortKey::Number(key.mid(1).toDouble());
    // "" arrives here as an empty Text, not as Blank(). The cases mix both forms to show that they
    // rank alike.
    return KsGridSortKey::Text(key);
}

TEST(KsGridSortOrder, ArrangesNumbersTextAndBlanks)
{
    // NaN compares false with every number, itself included, so a plain less-than can't place it
    // consistently. The case expects NaN and infinity after the 1, in their own row order.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // keys[i] belongs to row i, and order lists row indices. For 10.2, 9.5, 100 descending, "2 0
    // 1" means 100, then 10.2, then 9.5. Descending is not ascending reversed: 5, 7, 5, 5 must
    // give "1 0 2 3", with the equal fives still in row order.
    const struct {
        std::vector<KsGridSortKey> keys;
        KsGridSort sort;
        const char* order; // the rows' indices, top to bottom
    } cases[] = {
        // As numbers, not as text: 9.5 < 10.2 < 100.
        {{Key("#10.2"), Key("#9.5"), Key("#100")}, KsGridSort::Descending, "2 0 1"},
        {{Key("#10.2"), Key("#9.5"), Key("#100")}, KsGridSort::Ascending, "1 0 2"},
        {{Key("#10.2"), Key("#9.5"), Key("#100")}, KsGridSort::None, "0 1 2"},
        {{Key("#1.25"), Key("#-0.4"), Key("#0"), Key("#10.01")}, KsGridSort::Descending, "3 0 2 1"},
        // Blanks stay last both ways, in their own order.
        {{Key(""), Key("#3"), KsGridSortKey::Blank(), Key("#1"), Key("")}, KsGridSort::Descending, "1 3 0 2 4"},
        {{Key(""), Key("#3"), KsGridSortKey::Blank(), Key("#1"), Key("")}, KsGridSort::Ascending, "3 1 0 2 4"},
        // Equal values keep the rows' own order in either direction.
        {{Key("#5"), Key("#7"), Key("#5"), Key("#5")}, KsGridSort::Descending, "1 0 2 3"},
        {{Key("#5"), Key("#7"), Key("#5"), Key("#5")}, KsGridSort::Ascending, "0 2 3 1"},
        // Texts by their characters; numbers before texts.
        {{Key("sz300905"), Key("600000"), Key("sh600000")}, KsGridSort::Ascending, "1 2 0"},
        {{Key("sz300905"), Key("#600000"), Key("sh600000")}, KsGridSort::Ascending, "1 2 0"},
        {{Key("sz300905"), Key("#600000"), Key("sh600000")}, KsGridSort::Descending, "0 2 1"},
        {{Key("浦发银行"), Key("中芯国际"), Key(""), Key("宝兰德")}, KsGridSort::Ascending, "1 3 0 2"},
        {{Key("15:00:02"), Key("09:30:00"), Key("11:29:59")}, KsGridSort::Descending, "0 2 1"},
        // A number that is not finite has no place among the others.
        {{KsGridSortKey::Number(nan), Key("#1"), KsGridSortKey::Number(inf)}, KsGridSort::Ascending, "1 0 2"},
        {{}, KsGridSort::Descending, ""},
        {{Key(""), KsGridSortKey::Blank()}, KsGridSort::Ascending, "0 1"},
    };
    for (const auto& c : cases) {
        // Several cases share an expected order, so the direction is added to help tell them
        // apart.
        SCOPED_TRACE(std::string(c.order) + " sort " + std::to_string(static_cast<int>(c.sort)));
        EXPECT_EQ(Joined(KsGridSortOrder::Arrange(c.keys, c.sort)), QString::fromUtf8(c.order));
    }
}

TEST(KsGridSortOrder, ClicksCycleDescendingAscendingOwnOrder)
{
    EXPECT_EQ(KsGridSortOrder::Next(KsGridSort::None), KsGridSort::Descending);
    EXPECT_EQ(KsGridSortOrder::Next(KsGridSort::Descending), KsGridSort::Ascending);
    EXPECT_EQ(KsGridSortOrder::Next(KsGridSort::Ascending), KsGridSort::None);
}

TEST(KsGridCsv, QuotesWhatNeedsItAndEndsRowsWithCrLf)
{
    // A comma, quote, CR or LF puts the field in quotes, and inner quotes are doubled, so a lone
    // quote becomes four. Edge spaces, signs and the full-width comma leave a field bare.
    const struct {
        QStringList row;
        const char* line; // without the CR LF
    } cases[] = {
        {{"600000", "浦发银行", "10.50"}, "600000,浦发银行,10.50"},
        {{"a,b", "plain"}, "\"a,b\",plain"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"two\nlines", "cr\rhere", "both\r\n"}, "\"two\nlines\",\"cr\rhere\",\"both\r\n\""},
        {{"", "", ""}, ",,"},
        {{"\""}, "\"\"\"\""},
        {{" padded ", "+1.25%", "--"}, " padded ,+1.25%,--"},
        {{"已报，待成交"}, "已报，待成交"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The mark comes once, at the very start, while CR LF also ends the last row.
        const QByteArray expected = QByteArray("\xEF\xBB\xBF") + c.line + "\r\n";
        EXPECT_EQ(KsGridCsv::Text({c.row}), expected);
    }
    // Rows follow one another; no rows is the byte-order mark alone.
    EXPECT_EQ(KsGridCsv::Text({{"代码", "现价"}, {"sh600000", "10.50"}}),
              QByteArray("\xEF\xBB\xBF") + "代码,现价\r\nsh600000,10.50\r\n");
    EXPECT_EQ(KsGridCsv::Text({}), QByteArray("\xEF\xBB\xBF"));
}

TEST(KsGridColumnLayout, ReadsWhatItWritesAndToleratesOtherTexts)
{
    // Each state is a width and a hidden flag. The text stores hidden as a minus sign, so {110,
    // true} is written as -110.
    const QList<KsGridColumnState> builtIn = {{96, false}, {110, false}, {76, false}};
    EXPECT_EQ(KsGridColumnLayout::Format(builtIn), QStringLiteral("96,110,76"));
    EXPECT_EQ(KsGridColumnLayout::Format({{96, false}, {110, true}, {80, false}}), QStringLiteral("96,-110,80"));

    // Entries apply by position: "100,-50,60,70,-80" fills three columns and drops the last two.
    // Refused as widths are 0, 20000, fractions, exponents and 99999999999, which doesn't fit a
    // 32-bit int. Spaces around an entry are ignored.
    const struct {
        const char* text;
        QList<KsGridColumnState> columns;
    } cases[] = {
        {"", builtIn},
        {"120,-90,60", {{120, false}, {90, true}, {60, false}}},
        // Written for fewer or more columns: what it has for these applies.
        {"100", {{100, false}, {110, false}, {76, false}}},
        {"100,-50,60,70,-80", {{100, false}, {50, true}, {60, false}}},
        // The first column never hides; its width still applies.
        {"-130,110,76", {{130, false}, {110, false}, {76, false}}},
        // Entries that are no width leave their column alone.
        {"abc, 0 ,-20000", builtIn},
        {"96,x,-70", {{96, false}, {110, false}, {70, true}}},
        {" 90 , -100 ,", {{90, false}, {100, true}, {76, false}}},
        {",,,", builtIn},
        {"1.5,12e3,99999999999", builtIn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Apply changes the list in place and leaves some columns untouched, so each case needs a
        // fresh copy or it would inherit widths from the one before.
        QList<KsGridColumnState> columns = builtIn;
        KsGridColumnLayout::Apply(QString::fromUtf8(c.text), columns);
        EXPECT_EQ(columns, c.columns);
    }
}

TEST(KsGridExport, DefaultFileNameCarriesTitleAndTime)
{
    const QDateTime at(QDate(2026, 12, 20), QTime(15, 30, 0));
    EXPECT_EQ(KsGridExport::DefaultFileName(QStringLiteral("自选行情"), at), QStringLiteral("自选行情-20261220-153000.csv"));
    // Single digits are padded to two, so 9:05:07 becomes 090507 and the names keep a fixed
    // length.
    EXPECT_EQ(KsGridExport::DefaultFileName(QStringLiteral("委托记录"), QDateTime(QDate(2027, 1, 2), QTime(9, 5, 7))),
              QStringLiteral("委托记录-20270102-090507.csv"));
}

TEST(KsGridExport, SaveWritesTheFileOrSaysWhyNot)
{
    TempDir dir;
    const QList<QStringList> rows = {{"代码", "名称"}, {"sh600000", "浦发银行"}, {"sz300905", "宝兰德"}};
    const QString path = QString::fromStdString(dir.File("自选行情.csv"));
    // The heading row is not counted: three rows report 2, and a heading alone reports 0.
    EXPECT_EQ(KsGridExport::Save(path, rows), QStringLiteral("已导出 2 行到 %1").arg(path));
    EXPECT_EQ(QByteArray::fromStdString(ReadFileBytes(path.toStdString())), KsGridCsv::Text(rows));

    // An existing file is replaced whole.
    EXPECT_EQ(KsGridExport::Save(path, {{"代码"}}), QStringLiteral("已导出 0 行到 %1").arg(path));
    // The second content is shorter than the first, so any bytes left over from the earlier save
    // would show up here.
    EXPECT_EQ(QByteArray::fromStdString(ReadFileBytes(path.toStdString())), KsGridCsv::Text({{"代码"}}));

    // The test never creates the folder "missing", so the file can't be opened. Save has to report
    // that through the same returned string that carries success.
    const QString nowhere = QString::fromStdString(dir.File("missing/x.csv"));
    EXPECT_EQ(KsGridExport::Save(nowhere, rows), QStringLiteral("导出失败：无法写入 %1").arg(nowhere));
    EXPECT_TRUE(ReadFileBytes(nowhere.toStdString()).empty());
}

}
