#pragma once

#include <QEvent>
#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

#include "ui/kit/KsGridColumnLayout.h"
#include "ui/kit/KsGridSortOrder.h"
#include "ui/kit/KsRiseFall.h"

class KsGridRow;
class QMenu;
class QModelIndex;
class QPoint;
class QTimer;
class QTreeWidget;
class QWidget;

// The table of the terminal, attached to a list view built from a page
// template (a QTreeWidget in report form: one top-level item per row, no
// tree decoration). It draws the rows, the column header and the hint of an
// empty table in the theme colours; cells hold plain text, which a page may
// mark as risen or fallen (KsRiseFall picks the colour while painting). The
// grid does not edit. Rows and columns count from 0.
//
// A sortable grid sorts its rows by a column whose heading is clicked. That
// changes only what the view shows: every row index of the interface is the
// row's index in the order the page added it (AddRow's result), sorted or
// not, so a page that updates its rows by index never needs to know.
//
// A right-click on the header offers every column but the first to hide or
// show; a right-click on the header or the rows offers 导出 CSV…. The grid
// keeps nothing itself: its page keeps the column widths and hidden columns
// (VelGridColumnsKept).
//
// A grid is a child of its view and dies with it; it is entered in the
// process-wide registry while it lives, so FromWindow finds it from the view.
class KsGridCtrl : public QObject {
    Q_OBJECT
public:
    // Wraps view once: a view that is already wrapped returns its existing
    // grid. The new grid is in the registry; call Setup before use.
    static KsGridCtrl* Attach(QTreeWidget* view);
    // The grid wrapping window, or null when window is not wrapped.
    static KsGridCtrl* FromWindow(const QWidget* window);

    ~KsGridCtrl() override;

    // Stores the empty-table hint, turns on full-row single selection and
    // gives the rows a 13-pixel font and the header a 12-pixel font. May be
    // called again to replace the hint.
    void Setup(const QString& emptyText);

    // The start of the name of an exported file.
    void SetTitle(const QString& title);

    // The column widths and hidden columns as KsGridColumnLayout writes
    // them, and the same put into effect (columns the text does not name
    // stay as they are). A page that keeps them hears of each change by
    // ColumnsChanged.
    QString ColumnLayout() const;
    void ApplyColumnLayout(const QString& layout);

    // Turns sorting by a click on a heading on or off; off shows the rows in
    // their own order again.
    void SetSortable(bool sortable);
    // The column sorted by, or -1 while the rows show in their own order.
    int SortColumn() const;
    KsGridSort SortDirection() const;
    // Sorts by column in direction, as clicks on its heading would; a
    // column outside the table shows the rows' own order.
    void SortBy(int column, KsGridSort direction);

    // Hides or shows a column; column 0 always stays. A hidden column keeps
    // its width for when it shows again. Announced by ColumnsChanged.
    void SetColumnHidden(int column, bool hidden);
    bool IsColumnHidden(int column) const;

    // Inserts a column before index (appends when index is past the end),
    // with its heading, text alignment (Qt::AlignLeft or Qt::AlignRight)
    // and width in pixels. Returns the column's index.
    int InsertColumn(int index, const QString& heading, Qt::Alignment alignment, int width);
    // Appends a row: column 0 gets cells[0] (empty when cells is empty),
    // column i gets cells[i]. Returns the new row's index.
    int AddRow(const QStringList& cells);
    // Sets one cell; ignored unless 0 <= row < RowCount() and
    // 0 <= column < ColumnCount(). An unchanged text leaves the cell alone,
    // so nothing is repainted.
    void SetCellText(int row, int column, const QString& text);
    // Marks which way one cell's value moved; the text is drawn in
    // KsRiseFall::CellText(trend). Ignored outside the table like
    // SetCellText; an unchanged trend repaints nothing. A new cell is Flat.
    void SetCellTrend(int row, int column, KsRiseFall::Trend trend);
    KsRiseFall::Trend CellTrend(int row, int column) const;
    // While one lives, the view hears of no change SetCellText or
    // SetCellTrend make: the grid repaints the changed cells that are in
    // view itself, found among the rows in view when it began. A refresh
    // of thousands of cells thus pays no model signal, view lookup and
    // repaint request for each. No row may be added, removed or moved
    // while one lives.
    class CellUpdates {
    public:
        explicit CellUpdates(KsGridCtrl& grid);
        ~CellUpdates();
        CellUpdates(const CellUpdates&) = delete;
        CellUpdates& operator=(const CellUpdates&) = delete;

    private:
        KsGridCtrl& m_grid;
        bool m_wasBlocked;
        bool m_wasUpdating;
    };
    // Deletes one row; ignored outside the table. Later rows move up one.
    // A sorted view stays sorted.
    void RemoveRow(int row);
    // Deletes all rows; the columns stay.
    void Clear();

    int RowCount() const;
    int ColumnCount() const;
    // The cell's text, empty outside the table.
    QString CellText(int row, int column) const;
    // The selected row, or -1 when none is selected.
    int SelectedRow() const;
    // Selects the row (and makes it current), wherever a sort shows it;
    // ignored outside the table.
    void SelectRow(int row);
    // The row a view index (of a signal of View()) stands for, or -1.
    int RowOf(const QModelIndex& index) const;
    // The header row and every row as the view shows them: the visible
    // columns in their order, the rows sorted as shown.
    QList<QStringList> ShownRows() const;
    const QString& EmptyText() const;
    // Replaces the empty-table hint and, while the table is empty,
    // repaints it.
    void SetEmptyText(const QString& emptyText);

    QTreeWidget* View() const;

signals:
    // A column was hidden or shown, or a divider dragged or fitted to the
    // cells, once the button came up.
    void ColumnsChanged();
    // A right-click on the rows: the row under the pointer (now selected),
    // or -1 below the last row. Handlers add their actions to `menu`; the
    // grid adds 导出 CSV… after them and shows it.
    void ContextMenuRequested(QMenu& menu, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Repaints one cell, if it is in view.
    void RepaintCell(const KsGridRow* item, int column);
    // The view's own scroll bars are no kit controls; they take the theme's
    // colours here, again after every theme switch.
    void FollowThemeInScrollBars();
    explicit KsGridCtrl(QTreeWidget* view);

    void ShowContextMenu(const QPoint& position);
    void ShowHeaderMenu(const QPoint& position);
    void AddExportAction(QMenu& menu);
    void OnHeadingClicked(int column);
    // Puts the rows in the order the sort asks for; the view moves its rows
    // only when that order differs from the one shown.
    void Resort();
    void NoteHeaderButton(QEvent::Type type);
    QList<KsGridColumnState> Columns() const;
    KsGridRow* Row(int row) const;
    void PaintViewport(QEvent* event);
    void PaintHeader();
    void PaintFrame();

    QTreeWidget* m_view;
    QFont m_rowFont;
    QFont m_headerFont;
    QString m_emptyText;
    QString m_title;
    // The rows in their own order; the view holds them in the order shown.
    QList<KsGridRow*> m_rows;
    bool m_sortable = false;
    int m_sortColumn = -1;
    KsGridSort m_sort = KsGridSort::None;
    // Changed cells re-sort once, when the page has set them all.
    QTimer* m_resortTimer;
    // Widths of hidden columns, which the header reports as 0.
    QHash<int, int> m_hiddenWidths;
    // The widths when a button went down on the header: a release that
    // finds others ends a drag of a divider.
    QList<KsGridColumnState> m_columnsAtPress;
    bool m_inViewportPaint = false;
    // A CellUpdates lives.
    bool m_cellUpdates = false;
    // While one lives: the rows in view when it began, with their place in
    // the viewport.
    QHash<const KsGridRow*, QRect> m_rowsInView;
    std::optional<bool> m_scrollBarsDark;
};
