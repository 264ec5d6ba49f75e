#include "ui/kit/KsGridCtrl.h"

#include "EndToEndWait.h"
#include "GridTestRows.h"
#include "KitPixels.h"

#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "support/TempDir.h"
#include "ui/kit/KsGridCsv.h"
#include "ui/kit/KsGridCtrlPainter.h"
#include "ui/kit/KsGridMetrics.h"
#include "ui/kit/KsGridModel.h"
#include "ui/kit/KsTheme.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelGridColumnsKept.h"
#include "ui/platform/DialogBuilder.h"
#include "ui/platform/DialogItem.h"
#include "ui/platform/DialogTemplate.h"
#include "ui/platform/WindowStyles.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QPainter>
#include <QRegion>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Used both in the template and to find the built control again, so the two cannot drift apart.
constexpr int kListId = 2606;

const DialogControl kControls[] = {
    {kListId, "SysListView32", "",
     Ws::Child | Ws::Visible | Ws::Border | Ws::TabStop | Lvs::Report | Lvs::SingleSel | Lvs::ShowSelAlways, 8, 8,
     200, 120},
};
// The sizes in the template hardly matter, since GridFixture sets its own pixel geometry after
// building.
const DialogTemplate kPage{9100, Ws::Child, 220, 140, "", "Microsoft YaHei UI", 9, kControls};

// A page with one list view built from a template, wrapped and set up the
// way the page styling does it, 400 x 240 pixels, shown.
class GridFixture {
public:
    explicit GridFixture(const QString& emptyText)
    {
        DialogBuilder::Build(&page, kPage);
        view = qobject_cast<QTreeView*>(DialogItem::Find(&page, kListId));
        grid = KsGridCtrl::Attach(view);
        grid->Setup(emptyText);
        view->setGeometry(0, 0, 400, 240);
        page.resize(420, 260);
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    // Shows rows of the columns given (GridTestColumns).
    void ShowColumns(std::span<const KsGridColumn<GridTestRow>> columns)
    {
        rows = std::make_unique<GridTestRows>(columns);
        rows->ShowIn(*grid);
    }
    void AddColumns() { ShowColumns(GridTestColumns::kTwo); }
    // 代码 90, 名称 100, 现价 70 pixels.
    void AddThreeColumns() { ShowColumns(GridTestColumns::kThree); }

    // Qt's item views receive their mouse events on the viewport, not on the view itself, so
    // simulated clicks must be aimed there.
    QWidget* HeaderViewport() const { return view->header()->viewport(); }

    // The middle of column's heading, in the header's viewport.
    QPoint HeadingPoint(int column) const
    {
        const QHeaderView* header = view->header();
        // With AddThreeColumns, heading 1 starts at 90 and is 100 wide, which gives x 140. The
        // middle also keeps clear of the dividers, where a press would start a resize.
        return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                HeaderViewport()->height() / 2};
    }

    void ClickHeading(int column) { QTest::mouseClick(HeaderViewport(), Qt::LeftButton, {}, HeadingPoint(column)); }

    // Column 0 of each row from top to bottom as the view shows them.
    QStringList ShownCodes() const
    {
        QStringList codes;
        const QList<QStringList> shown = grid->ShownRows();
        for (qsizetype i = 1; i < shown.size(); ++i)
            codes << shown[i].value(0);
        return codes;
    }

    // A point of row's cell in column, in view coordinates, dx from its left.
    QPoint CellPoint(int row, int column, int dx) const
    {
        // Here row is the position on screen, since the model is asked directly. visualRect
        // answers in viewport coordinates, and the mapping moves the point into those of Render's
        // image; callers that click must map it back with mapFrom.
        const QRect cell = view->visualRect(view->model()->index(row, column));
        return view->viewport()->mapTo(view, QPoint(cell.left() + dx, cell.center().y()));
    }

    // The area of the view below the header and inside the frame.
    QRect RowArea() const
    {
        return QRect(view->viewport()->mapTo(view, QPoint(0, 0)), view->viewport()->size());
    }

    // Covers the whole view with frame and header, which is why the other helpers speak view
    // coordinates.
    QImage Render() { return RenderWidget(*view); }

    // Before the page, so that they outlive the grid that shows them.
    std::unique_ptr<GridTestRows> rows;
    QWidget page;
    QTreeView* view = nullptr;
    KsGridCtrl* grid = nullptr;
};

// Bounding box of the pixels in area that differ from background.
QRect InkBox(const QImage& image, const QRect& area, const QColor& background)
{
    // Starts as a null rectangle, which a union ignores. The first differing pixel thus becomes
    // the box, and an area without any leaves it empty for callers to test with isEmpty.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (PixelAt(image, x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Sends the mouse event of type at `at` in widget, buttons held after it.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
{
    // A press and a move of a drag have the left button in held, and the release has none.
    // sendEvent delivers at once, so callers can check the effect on the next line.
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Makes timer look every 10 ms for the widget of type Widget that
// found() returns (a popup menu, a modal dialog) and hand it to act once.
template <typename Widget>
void ActOnceOpen(QTimer& timer, QWidget* (*found)(), const std::function<void(Widget*)>& act)
{
    // Call this before opening the popup or dialog, since opening it blocks the caller in a nested
    // event loop in which this timer still fires. The timer must outlive that loop.
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&timer, found, act] {
        // A null result or a widget of another type is passed over, and the timer looks again 10
        // ms later.
        if (auto* widget = qobject_cast<Widget*>(found())) {
            // Stopped before act, because act may run events itself and must not be entered twice.
            // Callers also read isActive() afterwards to learn whether the widget ever appeared.
            timer.stop();
            act(widget);
        }
    });
    timer.start();
}

// Right-clicks at `at` in widget and, in the menu that opens, clicks the
// entry `pick` (or closes the menu when it has no such enabled entry).
// Returns the menu's entries, "|" for a separator; empty when none opened.
QStringList RightClickAndPick(QWidget* widget, const QPoint& at, const QString& pick)
{
    QStringList entries;
    QTimer picker;
    // Capturing the locals by reference is sound because the menu opens and closes within the
    // sendEvent below, before this function returns.
    ActOnceOpen<QMenu>(picker, &QApplication::activePopupWidget, [&](QMenu* menu) {
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
            // A greyed-out entry is listed but never chosen, so picking it ends in closing the
            // menu.
            if (action->text() == pick && action->isEnabled())
                chosen = action;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            menu->close();
    });
    // Only the context menu event is sent, without a right button press, so any change of
    // selection seen afterwards comes from handling this event.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    return entries;
}

// Gives the grids of a test a fresh INI file and takes it away after.
class GridIni {
public:
    // Declare this before the grids of a test: locals are destroyed in reverse order, so the grids
    // go while the file is still there.
    GridIni() { ConfigStore::Instance().SetPath(m_dir.File("VelmoraStockAgent.ini")); }
    // The body of a destructor runs before the members are destroyed, so the shared store has left
    // this path before m_dir goes.
    ~GridIni() { ConfigStore::Instance().SetPath(""); }

    // Reads the stored columns of one grid. The grid "quote" is kept under the key
    // "GridColumns.quote".
    std::optional<std::string> Value(const std::string& grid) const
    {
        const std::string key = IniKeys::kGridColumnsPrefix + grid;
        // A default that no grid writes tells a missing key apart from one stored with an empty
        // value.
        const std::string missing = "\x01missing";
        const std::string value = ConfigStore::Instance().GetString(IniKeys::kAppSection, key, missing);
        return value == missing ? std::nullopt : std::optional(value);
    }

    const TempDir& Dir() const { return m_dir; }

private:
    TempDir m_dir;
};

// The parameter picks the theme; tests that switch themes pass !GetParam() to KsTheme::SetDark.
class KsGridCtrlPixels : public KitThemeTest {};

TEST_P(KsGridCtrlPixels, RowBackgroundsByIndexAndSelection)
{
    const KsPalette& p = KsTheme::Palette();
    // selected row (-1 none) -> background of rows 0..5
    for (const int selected : {-1, 2, 3}) {
        SCOPED_TRACE("selected row " + std::to_string(selected));
        GridFixture f(QStringLiteral("无记录"));
        f.AddColumns();
        for (int row = 0; row < 6; ++row)
            f.rows->Add({QString::number(600000 + row), QStringLiteral("10.00")});
        if (selected >= 0) {
            // A click on the price column selects the whole row.
            const QPoint inViewport = f.view->viewport()->mapFrom(f.view, f.CellPoint(selected, 1, 4));
            QTest::mouseClick(f.view->viewport(), Qt::LeftButton, Qt::NoModifier, inViewport);
        }
        EXPECT_EQ(f.grid->SelectedRow(), selected);

        const QImage image = f.Render();
        for (int row = 0; row < 6; ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            QColor expected = row % 2 == 0 ? p.GridRowBackground : p.GridAltRowBackground;
            if (row == selected)
                expected = p.GridSelectedBackground;
            const QPoint code = f.CellPoint(row, 0, 2);
            const QPoint price = f.CellPoint(row, 1, 4);
            EXPECT_EQ(PixelAt(image, code.x(), code.y()), expected);
            EXPECT_EQ(PixelAt(image, price.x(), price.y()), expected);
        }
        // Below the last row the list's own background shows.
        const QPoint below = f.CellPoint(5, 0, 2) + QPoint(0, 60);
        EXPECT_EQ(PixelAt(image, below.x(), below.y()), p.EditBackground);
    }
}

TEST_P(KsGridCtrlPixels, CellTextTakesTheColourOfItsTrend)
{
    using Scheme = KsRiseFall::Scheme;
    using Trend = KsRiseFall::Trend;
    const KsPalette& p = KsTheme::Palette();
    GridFixture f(QStringLiteral("无记录"));
    f.AddColumns();
    const Trend trends[] = {Trend::Rising, Trend::Falling, Trend::Flat, Trend::Rising};
    for (int row = 0; row < 4; ++row) {
        f.rows->Add({QStringLiteral("600000"), QStringLiteral("10.00")});
        f.rows->SetTrend(row, 1, trends[row]);
    }
    // The selected row keeps its colours too.
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      f.view->viewport()->mapFrom(f.view, f.CellPoint(3, 0, 4)));
    ASSERT_EQ(f.grid->SelectedRow(), 3);

    // Pixels of exactly colour in row's cell of column.
    auto inked = [&](const QImage& image, int row, int column, const QColor& colour) {
        const QRect cell = f.view->visualRect(f.view->model()->index(row, column))
                               .translated(f.view->viewport()->mapTo(f.view, QPoint(0, 0)));
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                count += PixelAt(image, x, y) == colour;
        return count;
    };
    const struct {
        Scheme scheme;
        QColor rising, falling;
    } cases[] = {
        {Scheme::Plain, p.GridText, p.GridText},
        {Scheme::RedRising, p.GridRise, p.GridFall},
        {Scheme::GreenRising, p.GridFall, p.GridRise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scheme));
        KsRiseFall::SetScheme(c.scheme);
        const QImage image = f.Render();
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            const QColor expected =
                trends[row] == Trend::Rising ? c.rising : trends[row] == Trend::Falling ? c.falling : p.GridText;
            EXPECT_GT(inked(image, row, 1, expected), 0);
            for (const QColor& other : {p.GridText, p.GridRise, p.GridFall}) {
                if (other != expected) {
                    EXPECT_EQ(inked(image, row, 1, other), 0) << other.name().toStdString();
                }
            }
            // The unmarked code column stays in the text colour.
            EXPECT_GT(inked(image, row, 0, p.GridText), 0);
            EXPECT_EQ(inked(image, row, 0, p.GridRise) + inked(image, row, 0, p.GridFall), 0);
        }
    }
    KsRiseFall::SetScheme(Scheme::Plain);
}

TEST_P(KsGridCtrlPixels, HeaderIsThemed)
{
    const KsPalette& p = KsTheme::Palette();
    GridFixture f(QStringLiteral("无记录"));
    f.AddColumns();
    const QImage image = f.Render();
    QHeaderView* header = f.view->header();
    const QRect band(header->mapTo(f.view, QPoint(0, 0)), header->size());
    EXPECT_EQ(PixelAt(image, band.left() + 2, band.center().y()), p.GridHeaderBackground);
    // Narrows the band to its left 170 pixels, just short of where the two 90-pixel columns end at
    // 180, so the ink found can only come from their headings.
    const QRect ink = InkBox(image, band.adjusted(0, 0, -(band.width() - 170), 0), p.GridHeaderBackground);
    EXPECT_FALSE(ink.isEmpty());
    int headerText = 0;
    // Counts over the first column alone, whose heading is 90 pixels wide.
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x < band.left() + 90; ++x)
            headerText += PixelAt(image, x, y) == p.GridHeaderText;
    EXPECT_GT(headerText, 0);
}

TEST_P(KsGridCtrlPixels, EmptyHintStands30PixelsBelowTheTopCentred)
{
    const KsPalette& p = KsTheme::Palette();
    GridFixture f(QStringLiteral("暂无持仓数据：请登录柜台后点“刷新资金”"));
    f.AddColumns();
    const QRect area = f.RowArea();
    // The client area begins inside the 1-pixel frame, above the header.
    const int hintTop = f.view->contentsRect().top() + 30;
    ASSERT_LT(area.top(), hintTop);

    const QRect ink = InkBox(f.Render(), area, p.EditBackground);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.top(), hintTop);
    EXPECT_LE(ink.top(), hintTop + 5);
    EXPECT_LE(ink.bottom(), hintTop + 20);
    EXPECT_NEAR(ink.center().x(), f.view->contentsRect().center().x(), 3);

    // One row, even with no cells, takes the hint away; clearing brings it back.
    EXPECT_EQ(f.rows->Add({}), 0);
    EXPECT_EQ(f.grid->CellText(0, 0), QString());
    const QImage withRow = f.Render();
    const QRect rowInk = InkBox(withRow, area, p.EditBackground);
    EXPECT_TRUE(InkBox(withRow, rowInk, p.GridRowBackground).isEmpty());

    f.rows->Clear();
    EXPECT_EQ(InkBox(f.Render(), area, p.EditBackground), ink);

    // Another hint takes the old one's place, centred the same way.
    f.grid->SetEmptyText(QStringLiteral("暂无持仓"));
    EXPECT_EQ(f.grid->EmptyText(), QStringLiteral("暂无持仓"));
    const QRect shorter = InkBox(f.Render(), area, p.EditBackground);
    EXPECT_LT(shorter.width(), ink.width() / 3);
    EXPECT_NEAR(shorter.center().x(), ink.center().x(), 3);
}

TEST_P(KsGridCtrlPixels, EmptyTextEmptyDrawsNoHint)
{
    // Braces are needed: with parentheses, f(QString()) would declare a function.
    GridFixture f{QString()};
    f.AddColumns();
    EXPECT_TRUE(InkBox(f.Render(), f.RowArea(), KsTheme::Palette().EditBackground).isEmpty());
}

TEST_P(KsGridCtrlPixels, ThemeSwitchRepaintsInTheNewPalette)
{
    GridFixture f(QStringLiteral("无记录"));
    f.AddColumns();
    f.rows->Add({QStringLiteral("600000")});
    f.rows->Add({QStringLiteral("300905")});
    KsTheme::SetDark(!GetParam());
    const KsPalette& p = KsTheme::Palette();
    const QImage image = f.Render();
    const QPoint row1 = f.CellPoint(1, 1, 4);
    EXPECT_EQ(PixelAt(image, row1.x(), row1.y()), p.GridAltRowBackground);
    const QPoint header = f.view->header()->mapTo(f.view, QPoint(2, 5));
    EXPECT_EQ(PixelAt(image, header.x(), header.y()), p.GridHeaderBackground);
}

TEST_P(KsGridCtrlPixels, ScrollBarsTakeTheThemeAndFollowASwitch)
{
    GridFixture f(QStringLiteral("无记录"));
    f.ShowColumns(GridTestColumns::kEight);
    f.rows->Add({QStringLiteral("600000")});
    QScrollBar* bar = f.view->horizontalScrollBar();
    // The view lays its rows out once the event loop runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }));
    // The groove, halfway between the handle and the right arrow.
    auto groove = [&] {
        const QImage image = f.Render();
        const QPoint at = bar->mapTo(f.view, QPoint(bar->width() - 30, bar->height() / 2));
        return PixelAt(image, at.x(), at.y());
    };
    auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
    };
    EXPECT_TRUE(near(groove(), KsTheme::Palette().EditBackground)) << groove().name().toStdString();
    KsTheme::SetDark(!GetParam());
    f.view->viewport()->repaint();
    EXPECT_TRUE(near(groove(), KsTheme::Palette().EditBackground)) << groove().name().toStdString();
}

TEST_P(KsGridCtrlPixels, SortedHeadingShowsItsDirection)
{
    const KsPalette& p = KsTheme::Palette();
    GridFixture f(QStringLiteral("无记录"));
    f.AddColumns();
    f.grid->SetSortable(true);
    f.rows->Add({QStringLiteral("600000"), QStringLiteral("10.00")});
    QHeaderView* header = f.view->header();
    const QRect section(header->sectionViewportPosition(0), 0, header->sectionSize(0), f.HeaderViewport()->height());
    const QRect mark = KsGridCtrlPainter::SortMarkRect(section)
                           .translated(f.HeaderViewport()->mapTo(f.view, QPoint(0, 0)));
    // The widths of the mark's lines of header text colour, top to bottom.
    auto lines = [&] {
        const QImage image = f.Render();
        QList<int> widths;
        for (int y = mark.top(); y <= mark.bottom(); ++y) {
            int width = 0;
            for (int x = mark.left(); x <= mark.right(); ++x)
                width += PixelAt(image, x, y) == p.GridHeaderText;
            widths << width;
        }
        return widths;
    };
    EXPECT_EQ(lines(), QList<int>({0, 0, 0, 0, 0}));
    f.ClickHeading(0);
    EXPECT_EQ(lines(), QList<int>({9, 7, 5, 3, 1}));
    f.ClickHeading(0);
    EXPECT_EQ(lines(), QList<int>({1, 3, 5, 7, 9}));
    f.ClickHeading(0);
    EXPECT_EQ(lines(), QList<int>({0, 0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Themes, KsGridCtrlPixels, ::testing::Bool(), ThemeName);

// Guards a shortcut in PaintCell: whatever it skips, the picture must equal the one made by always
// eliding.
TEST(KsGridCtrlPainter, CellTextIsCutOnlyWhenItDoesNotFit)
{
    // Each text drawn by PaintCell against the same cell drawn with the
    // text elided by Qt's measure: numbers that fit are not measured, and
    // must come out the same, and so must every text that needs cutting.
    const QFont font = KsTheme::Font(13, false);
    // Mixes digits, signs, Latin letters and Chinese characters, with numbers too long for the
    // narrow cells, so both outcomes occur.
    const QString texts[] = {
        QStringLiteral("10.50"),       QStringLiteral("+1.23%"),   QStringLiteral("-0.05"),
        QStringLiteral("14:30:05"),    QStringLiteral("1234567"),  QStringLiteral("123456789012.00"),
        QStringLiteral("浦发银行"),    QStringLiteral("sh600000"), QStringLiteral("--"),
        QStringLiteral("88888888888"), QString(),
    };
    for (const int width : {24, 60, 90, 160}) {
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString() + " in " + std::to_string(width) + " px");
            const QRect cell(0, 0, width, 24);
            // A new QImage holds undefined pixels. Both pictures are filled over the whole cell
            // before the text is drawn, without which the comparison would be meaningless.
            QImage drawn(cell.size(), QImage::Format_ARGB32);
            {
                QPainter painter(&drawn);
                // Row 0 and not selected means the even stripe, which is the GridRowBackground
                // filled in below; a Flat trend means GridText.
                KsGridCtrlPainter::PaintCell(painter, cell, 0, false, text, Qt::AlignRight, font,
                                             KsRiseFall::Trend::Flat);
            }
            QImage expected(cell.size(), QImage::Format_ARGB32);
            {
                QPainter painter(&expected);
                painter.fillRect(cell, KsTheme::Palette().GridRowBackground);
                painter.setFont(font);
                painter.setPen(KsTheme::Palette().GridText);
                // The text may use the cell's width less the padding on both sides, and the
                // eliding must measure against that same width.
                const QRect inner = cell.adjusted(KsGridMetrics::kCellPadding, 0, -KsGridMetrics::kCellPadding, 0);
                painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                                 painter.fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
            }
            // Compares whole images, so a shift by a single pixel fails as well.
            EXPECT_EQ(drawn, expected);
        }
    }
}

TEST(KsGridCtrl, ChangedRecordsSignalTheirRowsOnly)
{
    GridFixture f(QStringLiteral("无记录"));
    f.AddColumns();
    f.rows->Add({QStringLiteral("600000"), QStringLiteral("10.00")});
    f.rows->Add({QStringLiteral("300905"), QStringLiteral("20.00")});
    f.rows->Add({QStringLiteral("688981"), QStringLiteral("30.00")});
    QSignalSpy changed(f.view->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(f.view->model(), &QAbstractItemModel::modelReset);

    f.rows->SetText(1, 1, QStringLiteral("20.05"));
    ASSERT_EQ(changed.count(), 1);
    const QModelIndex first = changed.at(0).at(0).toModelIndex();
    const QModelIndex last = changed.at(0).at(1).toModelIndex();
    EXPECT_EQ(first.row(), 1);
    EXPECT_EQ(first.column(), 0);
    EXPECT_EQ(last.row(), 1);
    EXPECT_EQ(last.column(), 1);
    EXPECT_EQ(f.grid->CellText(1, 1), QStringLiteral("20.05"));
    EXPECT_EQ(f.view->model()->data(f.view->model()->index(1, 1)).toString(), QStringLiteral("20.05"));

    // Sorted, the rows told of are where the view shows them.
    f.grid->SortBy(1, KsGridSort::Descending);
    changed.clear();
    f.grid->RecordsChanged(0, 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 2);

    // Records outside the table change nothing; nor do queries outside it.
    f.grid->RecordsChanged(3, 7);
    f.grid->RecordsChanged(-2, -1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.grid->CellText(3, 0), QString());
    EXPECT_EQ(f.grid->CellText(0, 2), QString());
    EXPECT_EQ(f.grid->CellText(-1, 0), QString());
    EXPECT_EQ(reset.count(), 0);
}

// Counts the paint events of the widget it watches and gathers what they
// repainted.
class PaintCount : public QObject {
public:
    // Watches through an event filter, so the widget itself needs no change. Callers set count and
    // painted back to start a new measurement.
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            // Unites the regions, because Qt may deliver the repaint in one event or several.
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        // False passes the event on, so the widget still paints itself.
        return false;
    }
};

// Thirty rows of three columns, more than the view shows, painted once.
class ThirtyRowsGrid : public GridFixture {
public:
    ThirtyRowsGrid() : GridFixture(QStringLiteral("无记录")), paints(view->viewport())
    {
        AddThreeColumns();
        for (int row = 0; row < 30; ++row)
            rows->Add({QString::number(600000 + row), QStringLiteral("名称"), QStringLiteral("10.00")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }));
        QCoreApplication::processEvents();
    }

    PaintCount paints;
};

TEST(KsGridCtrl, ChangedRecordsRepaintOnlyTheirRowsInView)
{
    ThirtyRowsGrid f;
    ASSERT_TRUE(f.view->viewport()->rect().contains(f.grid->RowRect(4)));
    ASSERT_FALSE(f.view->viewport()->rect().intersects(f.grid->RowRect(29)));

    // A change out of view paints nothing, and the view is not told of it.
    QSignalSpy changedRows(f.view->model(), &QAbstractItemModel::dataChanged);
    f.paints.count = 0;
    f.rows->SetText(29, 2, QStringLiteral("12.00"));
    f.rows->SetTrend(28, 1, KsRiseFall::Trend::Falling);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.paints.count, 0);
    EXPECT_EQ(changedRows.count(), 0);
    EXPECT_EQ(f.grid->CellText(29, 2), QStringLiteral("12.00"));
    EXPECT_EQ(f.grid->CellTrend(28, 1), KsRiseFall::Trend::Falling);

    // Changes in view paint their rows, and nothing else.
    f.paints.painted = QRegion();
    f.rows->Table().Records()[3].cells[2] = QStringLiteral("11.00");
    f.rows->Table().Records()[4].trends = {KsRiseFall::Trend::Rising};
    f.grid->RecordsChanged(3, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.paints.count > 0; }));
    QCoreApplication::processEvents();
    const QRect changed = f.grid->RowRect(3) | f.grid->RowRect(4);
    EXPECT_TRUE(f.paints.painted.contains(changed));
    EXPECT_TRUE(changed.contains(f.paints.painted.boundingRect())) << "painted beyond the changed rows";

    // Every record changed: the view hears of the rows it shows, from the
    // first to the one its bottom edge cuts, and of none below.
    const int lastShown = f.view->indexAt(QPoint(0, f.view->viewport()->height() - 1)).row();
    ASSERT_GT(lastShown, 4);
    ASSERT_LT(lastShown, 29);
    changedRows.clear();
    f.grid->RecordsChanged(0, 29);
    ASSERT_EQ(changedRows.count(), 1);
    EXPECT_EQ(changedRows.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changedRows.at(0).at(1).toModelIndex().row(), lastShown);

    // Scrolled to the end, the same change is told of the rows shown there.
    f.view->scrollToBottom();
    const int firstShown = f.view->indexAt(QPoint(0, 0)).row();
    ASSERT_GT(firstShown, 0);
    changedRows.clear();
    f.grid->RecordsChanged(0, 29);
    ASSERT_EQ(changedRows.count(), 1);
    EXPECT_EQ(changedRows.at(0).at(0).toModelIndex().row(), firstShown);
    EXPECT_EQ(changedRows.at(0).at(1).toModelIndex().row(), 29);
}

TEST(KsGridCtrl, NotedRecordsRepaintOnlyTheirCellsThatChanged)
{
    ThirtyRowsGrid f;
    std::vector<GridTestRow>& records = f.rows->Table().Records();
    const auto cellRect = [&](int position, int column) {
        return f.view->visualRect(f.view->model()->index(position, column));
    };
    QSignalSpy changed(f.view->model(), &QAbstractItemModel::dataChanged);

    // Every record told of, one text, one trend and a record out of view
    // changed, and two cells of a row written with what they held.
    f.grid->RecordsChanging();
    records[3].cells[2] = QStringLiteral("11.00");
    records[4].trends = {KsRiseFall::Trend::Flat, KsRiseFall::Trend::Rising};
    records[5].cells[1] = QStringLiteral("名称");
    records[29].cells[2] = QStringLiteral("12.00");
    f.paints.painted = QRegion();
    f.grid->RecordsChanged(0, 29);
    ASSERT_EQ(changed.count(), 2);
    const auto told = [&](int i) {
        return std::pair(changed.at(i).at(0).toModelIndex(), changed.at(i).at(1).toModelIndex());
    };
    EXPECT_EQ(told(0).first, f.view->model()->index(3, 2));
    EXPECT_EQ(told(0).second, f.view->model()->index(3, 2));
    EXPECT_EQ(told(1).first, f.view->model()->index(4, 1));
    EXPECT_EQ(told(1).second, f.view->model()->index(4, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.paints.painted.isEmpty(); }));
    QCoreApplication::processEvents();
    const QRegion cells = QRegion(cellRect(3, 2)) | cellRect(4, 1);
    EXPECT_TRUE(f.paints.painted.contains(cellRect(3, 2)));
    EXPECT_TRUE(f.paints.painted.contains(cellRect(4, 1)));
    EXPECT_TRUE((f.paints.painted - cells).isEmpty()) << "painted beyond the changed cells";

    // Sorted, the cells told of are where the view shows their record; the
    // note is spent, and a change told without one is told by whole rows.
    f.grid->SortBy(0, KsGridSort::Descending);
    QCoreApplication::processEvents();
    changed.clear();
    f.grid->RecordsChanging();
    records[28].cells[2] = QStringLiteral("9.00");
    f.grid->RecordsChanged(28, 28);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(told(0).first, f.view->model()->index(1, 2));
    EXPECT_EQ(told(0).second, f.view->model()->index(1, 2));
    records[28].cells[2] = QStringLiteral("9.50");
    f.grid->RecordsChanged(28, 28);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(told(1).first, f.view->model()->index(1, 0));
    EXPECT_EQ(told(1).second, f.view->model()->index(1, 2));
}

TEST(KsGridCtrl, CellTrendsStayWithTheirRows)
{
    using Trend = KsRiseFall::Trend;
    GridFixture f(QStringLiteral("无记录"));
    f.AddColumns();
    for (int row = 0; row < 3; ++row)
        f.rows->Add({QString::number(row), QStringLiteral("10.00")});
    EXPECT_EQ(f.grid->CellTrend(0, 1), Trend::Flat);
    f.rows->SetTrend(0, 1, Trend::Falling);
    f.rows->SetTrend(2, 1, Trend::Rising);
    EXPECT_EQ(f.grid->CellTrend(0, 1), Trend::Falling);
    EXPECT_EQ(f.grid->CellTrend(2, 1), Trend::Rising);
    EXPECT_EQ(f.view->model()->data(f.view->model()->index(2, 1), KsGridModel::kTrendRole).toInt(),
              static_cast<int>(Trend::Rising));
    // Outside the table every cell is flat.
    EXPECT_EQ(f.grid->CellTrend(3, 1), Trend::Flat);
    EXPECT_EQ(f.grid->CellTrend(0, 2), Trend::Flat);
    EXPECT_EQ(f.grid->CellTrend(-1, 0), Trend::Flat);

    // A text change keeps the mark; a removed row takes its mark with it.
    f.rows->SetText(0, 1, QStringLiteral("9.00"));
    EXPECT_EQ(f.grid->CellTrend(0, 1), Trend::Falling);
    f.rows->Remove(0);
    EXPECT_EQ(f.grid->CellTrend(0, 1), Trend::Flat);
    EXPECT_EQ(f.grid->CellTrend(1, 1), Trend::Rising);
    f.rows->SetTrend(1, 1, Trend::Flat);
    EXPECT_EQ(f.grid->CellTrend(1, 1), Trend::Flat);
    f.rows->Clear();
    f.rows->Add({QStringLiteral("x"), QStringLiteral("1")});
    EXPECT_EQ(f.grid->CellTrend(0, 1), Trend::Flat);
}

TEST(KsGridCtrl, ColumnsRowsAndQueries)
{
    GridFixture f(QStringLiteral("无记录"));
    EXPECT_EQ(f.grid->ColumnCount(), 0);
    EXPECT_EQ(f.grid->RowCount(), 0);
    f.AddThreeColumns();
    ASSERT_EQ(f.grid->ColumnCount(), 3);
    EXPECT_EQ(f.grid->Heading(0), QStringLiteral("代码"));
    EXPECT_EQ(f.grid->Heading(1), QStringLiteral("名称"));
    EXPECT_EQ(f.grid->Heading(2), QStringLiteral("现价"));
    EXPECT_EQ(f.grid->Heading(3), QString());
    const auto alignment = [&](int column) {
        return Qt::Alignment(f.view->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
    };
    EXPECT_TRUE(alignment(2) & Qt::AlignRight);
    EXPECT_FALSE(alignment(1) & Qt::AlignRight);
    EXPECT_EQ(f.grid->ColumnWidth(0), 90);
    EXPECT_EQ(f.grid->ColumnWidth(1), 100);
    EXPECT_EQ(f.grid->ColumnWidth(2), 70);

    EXPECT_EQ(f.rows->Add({QStringLiteral("600000"), QString(), QStringLiteral("10.00")}), 0);
    EXPECT_EQ(f.rows->Add({QStringLiteral("300905")}), 1);
    EXPECT_EQ(f.grid->RowCount(), 2);
    EXPECT_EQ(f.grid->CellText(0, 0), QStringLiteral("600000"));
    EXPECT_EQ(f.grid->CellText(0, 1), QString());
    EXPECT_EQ(f.grid->CellText(0, 2), QStringLiteral("10.00"));
    EXPECT_EQ(f.grid->CellText(1, 2), QString());
    EXPECT_EQ(f.grid->CellText(7, 0), QString());
    EXPECT_EQ(f.grid->SelectedRow(), -1);
    EXPECT_TRUE(f.grid->RowRect(1).isValid());
    EXPECT_FALSE(f.grid->RowRect(2).isValid());

    f.rows->Clear();
    EXPECT_EQ(f.grid->RowCount(), 0);
    EXPECT_EQ(f.grid->ColumnCount(), 3);
    EXPECT_EQ(f.view->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(f.view->selectionBehavior(), QAbstractItemView::SelectRows);

    // Other records show with their own columns, at their widths, all shown.
    f.grid->SetColumnHidden(1, true);
    f.ShowColumns(GridTestColumns::kTwo);
    EXPECT_EQ(f.grid->ColumnCount(), 2);
    EXPECT_EQ(f.grid->Heading(1), QStringLiteral("现价"));
    EXPECT_FALSE(f.grid->IsColumnHidden(1));
    EXPECT_EQ(f.grid->ColumnWidth(1), 90);
}

TEST(KsGridCtrl, RegistryFollowsTheViewsLife)
{
    auto view = std::make_unique<QTreeView>();
    const QWidget* address = view.get();
    KsGridCtrl* grid = KsGridCtrl::Attach(view.get());
    EXPECT_EQ(KsGridCtrl::FromWindow(address), grid);
    EXPECT_EQ(KsGridCtrl::Attach(view.get()), grid);
    EXPECT_EQ(KsGridCtrl::FromWindow(nullptr), nullptr);
    QTreeView other;
    EXPECT_EQ(KsGridCtrl::FromWindow(&other), nullptr);

    view.reset();
    EXPECT_EQ(KsGridCtrl::FromWindow(address), nullptr);
}

TEST(KsGridCtrl, HeadingClicksSortTheViewWhileRowsKeepTheirIndices)
{
    GridFixture f(QStringLiteral("无记录"));
    f.AddColumns();
    for (const auto& [code, price] : {std::pair{"600000", "10.00"}, {"300905", "9.50"}, {"688981", "100.00"},
                                      {"000001", "--"}})
        f.rows->Add({QString::fromUtf8(code), QString::fromUtf8(price)});
    const QStringList own = {"600000", "300905", "688981", "000001"};

    // Without the opt-in a click on a heading changes nothing.
    f.ClickHeading(1);
    EXPECT_EQ(f.ShownCodes(), own);
    EXPECT_EQ(f.grid->SortDirection(), KsGridSort::None);

    f.grid->SetSortable(true);
    f.ClickHeading(1);
    EXPECT_EQ(f.grid->SortColumn(), 1);
    EXPECT_EQ(f.ShownCodes(), QStringList({"688981", "600000", "300905", "000001"}));
    // The interface still speaks the rows' own indices.
    EXPECT_EQ(f.grid->CellText(0, 0), QStringLiteral("600000"));
    EXPECT_EQ(f.grid->CellText(2, 1), QStringLiteral("100.00"));
    EXPECT_EQ(f.grid->ShownRows().at(1), QStringList({"688981", "100.00"}));

    // The top row on screen is row 2.
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {},
                      f.view->viewport()->mapFrom(f.view, f.CellPoint(0, 1, 4)));
    EXPECT_EQ(f.grid->SelectedRow(), 2);
    EXPECT_EQ(f.grid->RowOf(f.view->model()->index(0, 1)), 2);
    EXPECT_EQ(f.grid->RowOf(f.view->model()->index(3, 0)), 3);
    EXPECT_EQ(f.grid->RowOf(QModelIndex()), -1);

    // A changed cell moves its row once the page has set its cells; the
    // selection goes with the row.
    f.rows->SetText(1, 1, QStringLiteral("200.00"));
    f.rows->SetText(3, 1, QStringLiteral("0.50"));
    EXPECT_TRUE(WaitUntil([&] { return f.ShownCodes().first() == QStringLiteral("300905"); }));
    EXPECT_EQ(f.ShownCodes(), QStringList({"300905", "688981", "600000", "000001"}));
    EXPECT_EQ(f.grid->SelectedRow(), 2);

    // A new row takes its place in the sort, with the next index.
    EXPECT_EQ(f.rows->Add({QStringLiteral("sz159915"), QStringLiteral("50.000")}), 4);
    EXPECT_TRUE(WaitUntil([&] { return f.ShownCodes().size() == 5 && f.ShownCodes().at(2) == "sz159915"; }));

    // Removing a row renumbers the later ones and keeps the sort.
    f.rows->Remove(0);
    EXPECT_EQ(f.grid->RowCount(), 4);
    EXPECT_EQ(f.grid->CellText(0, 0), QStringLiteral("300905"));
    EXPECT_EQ(f.grid->CellText(3, 0), QStringLiteral("sz159915"));
    EXPECT_EQ(f.grid->SelectedRow(), 1);
    EXPECT_EQ(f.ShownCodes(), QStringList({"300905", "688981", "sz159915", "000001"}));

    // Second click ascending, third the rows' own order.
    f.ClickHeading(1);
    EXPECT_EQ(f.grid->SortDirection(), KsGridSort::Ascending);
    EXPECT_EQ(f.ShownCodes(), QStringList({"000001", "sz159915", "688981", "300905"}));
    f.ClickHeading(1);
    EXPECT_EQ(f.grid->SortDirection(), KsGridSort::None);
    EXPECT_EQ(f.ShownCodes(), QStringList({"300905", "688981", "000001", "sz159915"}));

    // Another heading starts again at descending; turning sorting off shows
    // the rows' own order.
    f.ClickHeading(1);
    f.ClickHeading(0);
    EXPECT_EQ(f.grid->SortColumn(), 0);
    EXPECT_EQ(f.grid->SortDirection(), KsGridSort::Descending);
    EXPECT_EQ(f.ShownCodes(), QStringList({"sz159915", "688981", "300905", "000001"}));
    f.grid->SetSortable(false);
    EXPECT_EQ(f.ShownCodes(), QStringList({"300905", "688981", "000001", "sz159915"}));

    // Hiding the column sorted by shows the rows' own order.
    f.grid->SetSortable(true);
    f.ClickHeading(1);
    ASSERT_EQ(f.grid->SortColumn(), 1);
    f.grid->SetColumnHidden(1, true);
    EXPECT_EQ(f.grid->SortDirection(), KsGridSort::None);
    EXPECT_EQ(f.ShownCodes(), QStringList({"300905", "688981", "000001", "sz159915"}));
}

TEST(KsGridCtrl, RowMenuSpeaksTheRowsOwnIndexAndEndsWithExport)
{
    GridFixture f(QStringLiteral("无记录"));
    f.AddColumns();
    f.rows->Add({QStringLiteral("600000"), QStringLiteral("10.00")});
    f.rows->Add({QStringLiteral("300905"), QStringLiteral("20.00")});
    f.grid->SetSortable(true);
    f.ClickHeading(1);
    ASSERT_EQ(f.ShownCodes().first(), QStringLiteral("300905"));

    int menuRow = -2;
    int chosen = -1;
    QObject::connect(f.grid, &KsGridCtrl::ContextMenuRequested, [&](QMenu& menu, int row) {
        menuRow = row;
        QObject::connect(menu.addAction(QStringLiteral("删除自选")), &QAction::triggered, [&, row] { chosen = row; });
    });
    const QPoint top = f.view->viewport()->mapFrom(f.view, f.CellPoint(0, 0, 4));
    EXPECT_EQ(RightClickAndPick(f.view->viewport(), top, QStringLiteral("删除自选")),
              QStringList({"删除自选", "|", "导出 CSV…"}));
    EXPECT_EQ(menuRow, 1);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(f.grid->SelectedRow(), 1);

    // Below the last row there is no row, and the menu has export still.
    const QPoint below = f.view->viewport()->mapFrom(f.view, f.CellPoint(1, 0, 4)) + QPoint(0, 80);
    EXPECT_EQ(RightClickAndPick(f.view->viewport(), below, QString()), QStringList({"删除自选", "|", "导出 CSV…"}));
    EXPECT_EQ(menuRow, -1);
}

TEST(KsGridCtrl, HiddenColumnsAndWidthsAreKeptPerGrid)
{
    GridIni ini;
    {
        GridFixture f(QStringLiteral("无记录"));
        f.AddThreeColumns();
        f.grid->SetTitle(QStringLiteral("自选行情"));
        VelGridColumnsKept::Keep(*f.grid, QStringLiteral("quote"));
        f.rows->Add({QStringLiteral("sh600000"), QStringLiteral("浦发银行"), QStringLiteral("10.50")});
        // Kept without a stored value, the columns stay and nothing is written.
        EXPECT_EQ(f.view->columnWidth(1), 100);
        EXPECT_FALSE(ini.Value("quote"));

        // The header's menu offers each column, code greyed out, then export.
        const QStringList entries = RightClickAndPick(f.HeaderViewport(), f.HeadingPoint(2), QStringLiteral("名称"));
        EXPECT_EQ(entries, QStringList({"代码", "名称", "现价", "|", "导出 CSV…"}));
        EXPECT_TRUE(f.grid->IsColumnHidden(1));
        EXPECT_EQ(ini.Value("quote"), "90,-100,70");
        EXPECT_EQ(f.grid->ShownRows(), QList<QStringList>({{"代码", "现价"}, {"sh600000", "10.50"}}));

        // The code stays whatever is clicked.
        RightClickAndPick(f.HeaderViewport(), f.HeadingPoint(0), QStringLiteral("代码"));
        f.grid->SetColumnHidden(0, true);
        EXPECT_FALSE(f.grid->IsColumnHidden(0));
        EXPECT_EQ(ini.Value("quote"), "90,-100,70");
    }
    {
        // A new grid of that name reads them back; one of another name not.
        GridFixture quote(QStringLiteral("无记录"));
        quote.AddThreeColumns();
        quote.grid->SetTitle(QStringLiteral("自选行情"));
        VelGridColumnsKept::Keep(*quote.grid, QStringLiteral("quote"));
        EXPECT_TRUE(quote.grid->IsColumnHidden(1));
        EXPECT_FALSE(quote.grid->IsColumnHidden(2));
        EXPECT_EQ(quote.view->columnWidth(2), 70);

        GridFixture orders(QStringLiteral("无记录"));
        orders.AddThreeColumns();
        orders.grid->SetTitle(QStringLiteral("委托记录"));
        VelGridColumnsKept::Keep(*orders.grid, QStringLiteral("orders"));
        EXPECT_FALSE(orders.grid->IsColumnHidden(1));

        // Shown again through the menu, at the width it had.
        const QStringList entries = RightClickAndPick(quote.HeaderViewport(), quote.HeadingPoint(0), QStringLiteral("名称"));
        EXPECT_EQ(entries.size(), 5);
        EXPECT_FALSE(quote.grid->IsColumnHidden(1));
        EXPECT_EQ(quote.view->columnWidth(1), 100);
        EXPECT_EQ(ini.Value("quote"), "90,100,70");
        EXPECT_FALSE(ini.Value("orders"));
    }
    {
        // A value written for another number of columns sets those it can.
        ASSERT_TRUE(ConfigStore::Instance().SetString(IniKeys::kAppSection, "GridColumns.quote", "120,-80"));
        GridFixture f(QStringLiteral("无记录"));
        f.AddThreeColumns();
        f.grid->SetTitle(QStringLiteral("自选行情"));
        VelGridColumnsKept::Keep(*f.grid, QStringLiteral("quote"));
        EXPECT_EQ(f.view->columnWidth(0), 120);
        EXPECT_TRUE(f.grid->IsColumnHidden(1));
        EXPECT_EQ(f.view->columnWidth(2), 70);
        f.grid->SetColumnHidden(1, false);
        EXPECT_EQ(f.view->columnWidth(1), 80);
    }
}

TEST(KsGridCtrl, DraggedDividerIsWrittenOnceTheButtonComesUp)
{
    GridIni ini;
    GridFixture f(QStringLiteral("无记录"));
    f.AddThreeColumns();
    f.grid->SetTitle(QStringLiteral("资金持仓"));
    VelGridColumnsKept::Keep(*f.grid, QStringLiteral("positions"));
    QWidget* header = f.HeaderViewport();
    const int y = header->height() / 2;
    const QPoint divider(f.view->header()->sectionViewportPosition(1) + 100 - 1, y);

    SendMouse(header, QEvent::MouseButtonPress, divider, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        SendMouse(header, QEvent::MouseMove, divider + QPoint(10 * step, 0), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(f.view->columnWidth(1), 100 + 10 * step);
        EXPECT_FALSE(ini.Value("positions")) << "written during the drag";
    }
    SendMouse(header, QEvent::MouseButtonRelease, divider + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(ini.Value("positions"), "90,140,70");

    // A click that resizes nothing writes nothing.
    ASSERT_TRUE(ConfigStore::Instance().SetString(IniKeys::kAppSection, "GridColumns.positions", "1,2,3"));
    f.ClickHeading(2);
    EXPECT_EQ(ini.Value("positions"), "1,2,3");
}

// A home of the test's own with its documents folder, where the save
// dialog of 导出 CSV… opens.
class ExportHome {
public:
    ExportHome()
    {
        qputenv("HOME", QByteArray::fromStdString(m_home.Path()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_home.File("config")));
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        EXPECT_TRUE(documents.startsWith(QString::fromStdString(m_home.Path())));
        EXPECT_TRUE(QDir().mkpath(documents));
    }

    QString File(const std::string& name) const { return QString::fromStdString(m_home.File(name)); }

    QString documents;

private:
    TempDir m_home;
};

// Right-clicks at `at` in widget, picks 导出 CSV… and hands the save
// dialog to answer once it shows. Returns the file the dialog offered,
// empty when no dialog came.
QString Export(QWidget* widget, const QPoint& at, const std::function<void(QFileDialog*)>& answer)
{
    QString offered;
    QTimer answerer;
    ActOnceOpen<QFileDialog>(answerer, &QApplication::activeModalWidget, [&](QFileDialog* dialog) {
        offered = dialog->selectedFiles().value(0);
        answer(dialog);
    });
    RightClickAndPick(widget, at, QStringLiteral("导出 CSV…"));
    WaitUntil([&] { return !answerer.isActive(); }, 5000);
    return offered;
}

QString ExportFromRows(GridFixture& f, const std::function<void(QFileDialog*)>& answer)
{
    return Export(f.view->viewport(), f.view->viewport()->mapFrom(f.view, f.CellPoint(0, 0, 4)), answer);
}

void Accept(QFileDialog* dialog)
{
    static_cast<QDialog*>(dialog)->accept();
}

// Saves to path instead of the file offered, typed into the name box as a
// user does. (selectFile would leave the box alone once it has the focus.)
std::function<void(QFileDialog*)> SaveTo(const QString& path)
{
    return [path](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        static_cast<QDialog*>(dialog)->accept();
    };
}

QByteArray FileBytes(const QString& path)
{
    return QByteArray::fromStdString(ReadFileBytes(path.toStdString()));
}

TEST(KsGridCtrl, ExportAsksWhereAndWritesTheRowsAsShown)
{
    ExportHome home;
    const QString& documents = home.documents;

    QWidget window;
    KsStatusBar bar;
    ASSERT_TRUE(bar.Create(&window, QRect(0, 0, 400, 26), 1003));

    GridFixture f(QStringLiteral("无记录"));
    f.AddThreeColumns();
    f.grid->SetTitle(QStringLiteral("自选行情"));
    f.rows->Add({QStringLiteral("sh600000"), QStringLiteral("浦发银行"), QStringLiteral("10.50")});
    f.rows->Add({QStringLiteral("sz300905"), QStringLiteral("宝兰德, \"A\""), QStringLiteral("29.80")});
    f.rows->Add({QStringLiteral("sh688981"), QStringLiteral("中芯国际"), QStringLiteral("--")});
    f.grid->SetSortable(true);
    f.ClickHeading(2);
    f.grid->SetColumnHidden(1, true);

    const QString offered = ExportFromRows(f, Accept);
    ASSERT_FALSE(offered.isEmpty()) << "no file dialog";
    const QString said = QStringLiteral("已导出 3 行到 %1").arg(offered);
    EXPECT_TRUE(WaitUntil([&] { return bar.Message() == said; })) << bar.Message().toStdString();

    const QRegularExpression name(QStringLiteral("^自选行情-\\d{8}-\\d{6}\\.csv$"));
    EXPECT_TRUE(name.match(QFileInfo(offered).fileName()).hasMatch()) << offered.toStdString();
    EXPECT_EQ(QFileInfo(offered).absolutePath(), documents);
    const QByteArray expected = "\xEF\xBB\xBF"
                                "代码,现价\r\n"
                                "sz300905,29.80\r\n"
                                "sh600000,10.50\r\n"
                                "sh688981,--\r\n";
    EXPECT_EQ(FileBytes(offered), expected);

    // From the header's menu too; a cancelled dialog writes nothing.
    bar.SetMessage(QStringLiteral("就绪"));
    const QString cancelled =
        Export(f.HeaderViewport(), f.HeadingPoint(0), [](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(cancelled.isEmpty()) << "no file dialog";
    EXPECT_EQ(bar.Message(), QStringLiteral("就绪"));
    EXPECT_EQ(QDir(documents).entryList(QDir::Files).size(), 1);
}

// Rows enough that writing them takes a while, as the records of a
// 5000-code watchlist would: a code, a name (some with a comma, a double
// quote or a line break) and a price no two rows share.
std::vector<GridTestRow> ManyRows(int count)
{
    std::vector<GridTestRow> rows;
    for (int i = 0; i < count; ++i) {
        const QString code = QStringLiteral("sh%1").arg(600000 + i);
        const QString name = i % 3 == 0 ? QStringLiteral("证券%1").arg(i)
                           : i % 3 == 1 ? QStringLiteral("证券, \"%1\"").arg(i)
                                        : QStringLiteral("证券\r\n%1").arg(i);
        const QString price = QStringLiteral("%1.%2").arg(10 + i / 100).arg(i % 100, 2, 10, QLatin1Char('0'));
        rows.push_back({{code, name, price}, {}});
    }
    return rows;
}

// The rows of ManyRows as a grid sorted by price, highest first, shows
// them, its header row first.
QList<QStringList> ByPriceDescending(const std::vector<GridTestRow>& rows)
{
    QList<QStringList> shown;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        shown.append(row->cells);
    shown.prepend({QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("现价")});
    return shown;
}

// A status bar, and a grid of ManyRows(5000) sorted by price, highest
// first, in a home of its own.
struct ManyRowsExport {
    ManyRowsExport()
    {
        EXPECT_TRUE(bar.Create(&window, QRect(0, 0, 400, 26), 1003));
        bar.SetMessage(QStringLiteral("就绪"));
        f->AddThreeColumns();
        f->grid->SetTitle(QStringLiteral("自选行情"));
        f->rows->Table().Records() = rows;
        f->grid->RecordsReset();
        f->grid->SetSortable(true);
        f->ClickHeading(2);
    }

    ExportHome home;
    QWidget window;
    KsStatusBar bar;
    const std::vector<GridTestRow> rows = ManyRows(5000);
    std::unique_ptr<GridFixture> f = std::make_unique<GridFixture>(QStringLiteral("无记录"));
};

TEST(KsGridCtrl, ExportWritesThousandsOfRowsAsTheyWereWhenChosen)
{
    ManyRowsExport scene;
    GridFixture& f = *scene.f;
    // The page changes its records while the dialog is open, as a refresh
    // would: the file still holds the rows of the moment 导出 CSV… was
    // chosen.
    const QString path = scene.home.File("watchlist.csv");
    ExportFromRows(f, [&](QFileDialog* dialog) {
        f.rows->SetText(0, 2, QStringLiteral("99.99"));
        f.rows->Remove(1);
        f.rows->Add({QStringLiteral("sz000001"), QStringLiteral("平安银行"), QStringLiteral("11.20")});
        SaveTo(path)(dialog);
    });
    const QString said = QStringLiteral("已导出 5000 行到 %1").arg(path);
    ASSERT_TRUE(WaitUntil([&] { return scene.bar.Message() == said; })) << scene.bar.Message().toStdString();
    EXPECT_EQ(FileBytes(path), KsGridCsv::Text(ByPriceDescending(scene.rows)));
}

// A second export chosen while the first may still be written: each file
// holds its own rows, the status bar tells the later one last, and the
// dialog offers the documents folder and a fresh name again.
TEST(KsGridCtrl, ExportsChosenOneAfterAnotherAreEachWritten)
{
    ManyRowsExport scene;
    GridFixture& f = *scene.f;
    ASSERT_TRUE(QDir().mkpath(scene.home.File("elsewhere")));
    const QString first = scene.home.File("elsewhere/all.csv");
    ExportFromRows(f, SaveTo(first));
    f.rows->Table().Records().resize(1);
    f.grid->RecordsReset();
    const QString second = ExportFromRows(f, Accept);

    EXPECT_EQ(QFileInfo(second).absolutePath(), scene.home.documents);
    EXPECT_TRUE(QFileInfo(second).fileName().startsWith(QStringLiteral("自选行情-"))) << second.toStdString();
    const QString said = QStringLiteral("已导出 1 行到 %1").arg(second);
    ASSERT_TRUE(WaitUntil([&] { return scene.bar.Message() == said; })) << scene.bar.Message().toStdString();
    EXPECT_EQ(FileBytes(first), KsGridCsv::Text(ByPriceDescending(scene.rows)));
    EXPECT_EQ(FileBytes(second), KsGridCsv::Text({{"代码", "名称", "现价"}, scene.rows.front().cells}));
    QCoreApplication::processEvents();
    EXPECT_EQ(scene.bar.Message(), said);
}

// The page goes at once after 保存, before its file can be written: the
// file is still written whole, and nothing is told for a page that is gone.
TEST(KsGridCtrl, ExportOfAGridThatGoesIsWrittenAndNotTold)
{
    ManyRowsExport scene;
    const QString path = scene.home.File("gone.csv");
    ExportFromRows(*scene.f, [&](QFileDialog* dialog) {
        SaveTo(path)(dialog);
        scene.f.reset();
    });
    ASSERT_FALSE(scene.f);
    EXPECT_EQ(FileBytes(path), KsGridCsv::Text(ByPriceDescending(scene.rows)));
    QCoreApplication::processEvents();
    EXPECT_EQ(scene.bar.Message(), QStringLiteral("就绪"));
}

// A page may go while its save dialog is still open (the session ends, the
// window closes): the dialog goes with it, unanswered, and nothing is
// written or told.
TEST(KsGridCtrl, ASaveDialogGoesWithItsPage)
{
    ManyRowsExport scene;
    QPointer<QFileDialog> shown;
    ExportFromRows(*scene.f, [&](QFileDialog* dialog) {
        shown = dialog;
        scene.f.reset();
    });
    EXPECT_FALSE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(scene.bar.Message(), QStringLiteral("就绪"));
    EXPECT_TRUE(QDir(scene.home.documents).entryList(QDir::Files).isEmpty());
}

}

namespace {

// The save dialog opens in the documents folder, or in the home folder
// when there is none; never where the program was started from.
TEST(KsGridCtrl, ExportOpensInTheDocumentsFolderOrTheHome)
{
    for (const bool documentsExist : {true, false}) {
        SCOPED_TRACE(documentsExist);
        TempDir home;
        qputenv("HOME", QByteArray::fromStdString(home.Path()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.File("config")));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        ASSERT_TRUE(documents.startsWith(QString::fromStdString(home.Path())));
        if (documentsExist) {
            ASSERT_TRUE(QDir().mkpath(documents));
        }
        ASSERT_NE(QDir::currentPath(), QString::fromStdString(home.Path()));

        GridFixture f(QStringLiteral("无记录"));
        f.AddThreeColumns();
        f.grid->SetTitle(QStringLiteral("自选行情"));
        f.rows->Add({QStringLiteral("sh600000"), QStringLiteral("浦发银行"), QStringLiteral("10.50")});
        QString offered;
        QTimer canceller;
        ActOnceOpen<QFileDialog>(canceller, &QApplication::activeModalWidget, [&](QFileDialog* dialog) {
            offered = dialog->selectedFiles().value(0);
            dialog->reject();
        });
        RightClickAndPick(f.HeaderViewport(), f.HeadingPoint(0), QStringLiteral("导出 CSV…"));
        ASSERT_TRUE(WaitUntil([&] { return !canceller.isActive(); }, 5000)) << "no file dialog";
        EXPECT_EQ(QFileInfo(offered).absolutePath().toStdString(),
                  documentsExist ? documents.toStdString() : home.Path());
    }
}

} // namespace
