#include "ui/kit/KsGridCtrl.h"

#include "KitPixels.h"

#include "ui/platform/DialogBuilder.h"
#include "ui/platform/DialogItem.h"
#include "ui/platform/DialogTemplate.h"
#include "ui/platform/WindowStyles.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kListId = 2606;

const DialogControl kControls[] = {
    {kListId, "SysListView32", "",
     Ws::Child | Ws::Visible | Ws::Border | Ws::TabStop | Lvs::Report | Lvs::SingleSel | Lvs::ShowSelAlways, 8, 8,
     200, 120},
};
const DialogTemplate kPage{9100, Ws::Child, 220, 140, "", "Microsoft YaHei UI", 9, kControls};

// A page with one list view built from a template, wrapped and set up the
// way the page styling does it, 400 x 240 pixels, shown.
class GridFixture {
public:
    explicit GridFixture(const QString& emptyText)
    {
        DialogBuilder::Build(&page, kPage);
        view = qobject_cast<QTreeWidget*>(DialogItem::Find(&page, kListId));
        grid = KsGridCtrl::Attach(view);
        grid->Setup(emptyText);
        view->setGeometry(0, 0, 400, 240);
        page.resize(420, 260);
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    void AddColumns()
    {
        grid->InsertColumn(0, QStringLiteral("代码"), Qt::AlignLeft, 90);
        grid->InsertColumn(1, QStringLiteral("现价"), Qt::AlignRight, 90);
    }

    // A point of row's cell in column, in view coordinates, dx from its left.
    QPoint CellPoint(int row, int column, int dx) const
    {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        return view->viewport()->mapTo(view, QPoint(cell.left() + dx, cell.center().y()));
    }

    // The area of the view below the header and inside the frame.
    QRect RowArea() const
    {
        return QRect(view->viewport()->mapTo(view, QPoint(0, 0)), view->viewport()->size());
    }

    QImage Render() { return RenderWidget(*view); }

    QWidget page;
    QTreeWidget* view = nullptr;
    KsGridCtrl* grid = nullptr;
};

// Bounding box of the pixels in area that differ from background.
QRect InkBox(const QImage& image, const QRect& area, const QColor& background)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (PixelAt(image, x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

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
            f.grid->AddRow({QString::number(600000 + row), QStringLiteral("10.00")});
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
        f.grid->AddRow({QStringLiteral("600000"), QStringLiteral("10.00")});
        f.grid->SetCellTrend(row, 1, trends[row]);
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
    const QRect ink = InkBox(image, band.adjusted(0, 0, -(band.width() - 170), 0), p.GridHeaderBackground);
    EXPECT_FALSE(ink.isEmpty());
    int headerText = 0;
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
    EXPECT_EQ(f.grid->AddRow({}), 0);
    EXPECT_EQ(f.grid->CellText(0, 0), QString());
    const QImage withRow = f.Render();
    const QRect rowInk = InkBox(withRow, area, p.EditBackground);
    EXPECT_TRUE(InkBox(withRow, rowInk, p.GridRowBackground).isEmpty());

    f.grid->Clear();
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
    GridFixture f{QString()};
    f.AddColumns();
    EXPECT_TRUE(InkBox(f.Render(), f.RowArea(), KsTheme::Palette().EditBackground).isEmpty());
}

TEST_P(KsGridCtrlPixels, ThemeSwitchRepaintsInTheNewPalette)
{
    GridFixture f(QStringLiteral("无记录"));
    f.AddColumns();
    f.grid->AddRow({QStringLiteral("600000")});
    f.grid->AddRow({QStringLiteral("300905")});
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
    for (int c = 0; c < 8; ++c)
        f.grid->InsertColumn(c, QStringLiteral("列"), Qt::AlignLeft, 90);
    f.grid->AddRow({QStringLiteral("600000")});
    QScrollBar* bar = f.view->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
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

INSTANTIATE_TEST_SUITE_P(Themes, KsGridCtrlPixels, ::testing::Bool(), ThemeName);

TEST(KsGridCtrl, SetCellTextChangesOnlyWhatDiffers)
{
    GridFixture f(QStringLiteral("无记录"));
    f.AddColumns();
    f.grid->AddRow({QStringLiteral("600000"), QStringLiteral("10.00")});
    f.grid->AddRow({QStringLiteral("300905"), QStringLiteral("20.00")});
    QSignalSpy changed(f.view->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(f.view->model(), &QAbstractItemModel::modelReset);

    f.grid->SetCellText(1, 1, QStringLiteral("20.00"));
    EXPECT_EQ(changed.count(), 0);

    f.grid->SetCellText(1, 1, QStringLiteral("20.05"));
    ASSERT_EQ(changed.count(), 1);
    const QModelIndex first = changed.at(0).at(0).toModelIndex();
    const QModelIndex last = changed.at(0).at(1).toModelIndex();
    EXPECT_EQ(first.row(), 1);
    EXPECT_EQ(first.column(), 1);
    EXPECT_EQ(last, first);
    EXPECT_EQ(f.grid->CellText(1, 1), QStringLiteral("20.05"));

    // Outside the rows or columns nothing changes.
    f.grid->SetCellText(-1, 0, QStringLiteral("x"));
    f.grid->SetCellText(2, 0, QStringLiteral("x"));
    f.grid->SetCellText(0, 2, QStringLiteral("x"));
    f.grid->SetCellText(0, -1, QStringLiteral("x"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.grid->RowCount(), 2);
    EXPECT_EQ(f.grid->CellText(0, 0), QStringLiteral("600000"));
    EXPECT_EQ(f.grid->CellText(0, 1), QStringLiteral("10.00"));
    EXPECT_EQ(reset.count(), 0);
}

TEST(KsGridCtrl, CellTrendsStayWithTheirRows)
{
    using Trend = KsRiseFall::Trend;
    GridFixture f(QStringLiteral("无记录"));
    f.AddColumns();
    for (int row = 0; row < 3; ++row)
        f.grid->AddRow({QString::number(row), QStringLiteral("10.00")});
    EXPECT_EQ(f.grid->CellTrend(0, 1), Trend::Flat);
    f.grid->SetCellTrend(0, 1, Trend::Falling);
    f.grid->SetCellTrend(2, 1, Trend::Rising);

    QSignalSpy changed(f.view->model(), &QAbstractItemModel::dataChanged);
    f.grid->SetCellTrend(2, 1, Trend::Rising);
    EXPECT_EQ(changed.count(), 0);
    f.grid->SetCellTrend(-1, 1, Trend::Rising);
    f.grid->SetCellTrend(3, 1, Trend::Rising);
    f.grid->SetCellTrend(0, 2, Trend::Rising);
    f.grid->SetCellTrend(0, -1, Trend::Rising);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(f.grid->CellTrend(3, 1), Trend::Flat);
    EXPECT_EQ(f.grid->CellTrend(-1, 0), Trend::Flat);

    // A text change keeps the mark; a removed row takes its mark with it.
    f.grid->SetCellText(0, 1, QStringLiteral("9.00"));
    EXPECT_EQ(f.grid->CellTrend(0, 1), Trend::Falling);
    f.grid->RemoveRow(0);
    EXPECT_EQ(f.grid->CellTrend(0, 1), Trend::Flat);
    EXPECT_EQ(f.grid->CellTrend(1, 1), Trend::Rising);
    f.grid->SetCellTrend(1, 1, Trend::Flat);
    EXPECT_EQ(f.grid->CellTrend(1, 1), Trend::Flat);
    f.grid->Clear();
    f.grid->AddRow({QStringLiteral("x"), QStringLiteral("1")});
    EXPECT_EQ(f.grid->CellTrend(0, 1), Trend::Flat);
}

TEST(KsGridCtrl, ColumnsRowsAndQueries)
{
    GridFixture f(QStringLiteral("无记录"));
    EXPECT_EQ(f.grid->ColumnCount(), 0);
    EXPECT_EQ(f.grid->InsertColumn(0, QStringLiteral("代码"), Qt::AlignLeft, 80), 0);
    EXPECT_EQ(f.grid->InsertColumn(5, QStringLiteral("现价"), Qt::AlignRight, 70), 1);
    EXPECT_EQ(f.grid->AddRow({QStringLiteral("600000"), QStringLiteral("10.00")}), 0);
    // A column inserted in the middle moves the later ones, cells included.
    EXPECT_EQ(f.grid->InsertColumn(1, QStringLiteral("名称"), Qt::AlignLeft, 100), 1);
    ASSERT_EQ(f.grid->ColumnCount(), 3);
    const QTreeWidgetItem* heading = f.view->headerItem();
    EXPECT_EQ(heading->text(0), QStringLiteral("代码"));
    EXPECT_EQ(heading->text(1), QStringLiteral("名称"));
    EXPECT_EQ(heading->text(2), QStringLiteral("现价"));
    EXPECT_TRUE(Qt::Alignment(heading->textAlignment(2)) & Qt::AlignRight);
    EXPECT_FALSE(Qt::Alignment(heading->textAlignment(1)) & Qt::AlignRight);
    EXPECT_EQ(f.view->columnWidth(0), 80);
    EXPECT_EQ(f.view->columnWidth(1), 100);
    EXPECT_EQ(f.view->columnWidth(2), 70);
    EXPECT_EQ(f.grid->CellText(0, 0), QStringLiteral("600000"));
    EXPECT_EQ(f.grid->CellText(0, 1), QString());
    EXPECT_EQ(f.grid->CellText(0, 2), QStringLiteral("10.00"));

    EXPECT_EQ(f.grid->AddRow({QStringLiteral("300905")}), 1);
    EXPECT_EQ(f.grid->RowCount(), 2);
    EXPECT_EQ(f.grid->CellText(1, 2), QString());
    EXPECT_EQ(f.grid->CellText(7, 0), QString());
    EXPECT_EQ(f.grid->SelectedRow(), -1);

    f.grid->Clear();
    EXPECT_EQ(f.grid->RowCount(), 0);
    EXPECT_EQ(f.grid->ColumnCount(), 3);
    EXPECT_EQ(f.view->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(f.view->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST(KsGridCtrl, RegistryFollowsTheViewsLife)
{
    auto view = std::make_unique<QTreeWidget>();
    const QWidget* address = view.get();
    KsGridCtrl* grid = KsGridCtrl::Attach(view.get());
    EXPECT_EQ(KsGridCtrl::FromWindow(address), grid);
    EXPECT_EQ(KsGridCtrl::Attach(view.get()), grid);
    EXPECT_EQ(KsGridCtrl::FromWindow(nullptr), nullptr);
    QTreeWidget other;
    EXPECT_EQ(KsGridCtrl::FromWindow(&other), nullptr);

    view.reset();
    EXPECT_EQ(KsGridCtrl::FromWindow(address), nullptr);
}

}
