#pragma once

#include <QEvent>
#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

#include "ui/kit/KsGridColumnLayout.h"
#include "ui/kit/KsGridRows.h"
#include "ui/kit/KsGridSortOrder.h"
#include "ui/kit/KsRiseFall.h"

class KsGridCtrlDelegate;
class KsGridExporter;
class KsGridFrozenColumns;
class KsGridModel;
class KsGridRecords;
class QHeaderView;
class QMenu;
class QModelIndex;
class QPoint;
class QTimer;
class QTreeView;
class QWidget;

// The table of the terminal, attached to a list view built from a page
// template (a QTreeView in report form: no tree decoration). It shows a
// page's records (KsGridRecords) through their column table, and draws the
// rows, the column header and the hint of an empty table in the theme
// colours; a cell's text is drawn in the colour of its trend (KsRiseFall
// picks it while painting). The grid does not edit. Rows are the records'
// own indices, columns those of the column table; both count from 0.
//
// The page keeps its records and tells the grid what it changed in them:
// the grid keeps no copy of any value, and asks for the cells it paints.
//
// A sortable grid sorts its rows by the keys of a column whose heading is
// clicked. That changes only what the view shows: every row index of the
// interface is the record's own index, sorted or not.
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
    static KsGridCtrl* Attach(QTreeView* view);
    // The grid wrapping window, or null when window is not wrapped.
    static KsGridCtrl* FromWindow(const QWidget* window);

    ~KsGridCtrl() override;

    // Stores the empty-table hint, turns on full-row single selection and
    // gives the rows a 13-pixel font and the header a 12-pixel font. May be
    // called again to replace the hint.
    void Setup(const QString& emptyText);

    // Shows records through their columns, each at its table width, none
    // hidden, unsorted. records must outlive the grid, or be replaced first.
    void SetRecords(const KsGridRecords& records);

    // What the page changed in its records, told after it changed them.
    // All of them were replaced (the sort stays, the selection goes):
    void RecordsReset();
    // One was inserted at `record` (appended when it is the last):
    void RecordInserted(int record);
    // One was deleted; later ones moved up one. A sorted view stays sorted:
    void RecordRemoved(int record);
    // The values of records first to last changed; only their rows in view
    // are signalled and repainted, and a sorted view sorts them again once
    // the page is done:
    void RecordsChanged(int first, int last);
    // Told just before the page changes values that RecordsChanged then
    // tells of: the grid notes the cells in view, and repaints only those
    // whose text or trend then differs (a moving market changes a few
    // cells of each row).
    void RecordsChanging();

    // Keeps columns 0 to count - 1 in sight at the left while the view
    // scrolls sideways; they sort, hide, resize, select and offer their
    // menus as the others do. Once per grid.
    void SetFrozenColumns(int count);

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
    // Leaves a column out (or takes it back) because the page has nothing
    // to show in it: the user's choice, and ColumnsChanged, are no part of
    // it.
    void SetColumnOmitted(int column, bool omitted);
    QString Heading(int column) const;
    // The column's width in pixels while it shows.
    int ColumnWidth(int column) const;

    int RowCount() const;
    int ColumnCount() const;
    // The cell's text and trend, from its record; empty (Flat) outside the
    // table.
    QString CellText(int row, int column) const;
    KsRiseFall::Trend CellTrend(int row, int column) const;
    // The selected row, or -1 when none is selected.
    int SelectedRow() const;
    // Selects the row (and makes it current), wherever a sort shows it;
    // ignored outside the table.
    void SelectRow(int row);
    // The row a view index stands for, or -1.
    int RowOf(const QModelIndex& index) const;
    // Where the row is shown, in the view's viewport; empty outside the
    // table.
    QRect RowRect(int row) const;
    // The header row and every row as the view shows them: the visible
    // columns in their order, the rows sorted as shown.
    QList<QStringList> ShownRows() const;
    // The same rows taken now, to be made into texts later or elsewhere.
    KsGridRows Snapshot() const;
    const QString& EmptyText() const;
    // Replaces the empty-table hint and, while the table is empty,
    // repaints it.
    void SetEmptyText(const QString& emptyText);

    // Keys that a press on the view hands to RowKeyPressed while a row is
    // selected, instead of the view's own handling.
    void SetRowKeys(const QList<int>& keys);

    // The view the grid draws, where the pointer and the keys reach it;
    // pages speak to the grid, never to its view.
    QTreeView* View() const;

signals:
    // A column was hidden or shown, or a divider dragged or fitted to the
    // cells, once the button came up.
    void ColumnsChanged();
    // A right-click on the rows: the row under the pointer (now selected),
    // or -1 below the last row. Handlers add their actions to `menu`; the
    // grid adds 导出 CSV… after them and shows it.
    void ContextMenuRequested(QMenu& menu, int row);
    void RowDoubleClicked(int row);
    // One of the keys of SetRowKeys, pressed on the selected row.
    void RowKeyPressed(int row, int key);
    void SelectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The view's own scroll bars are no kit controls; they take the theme's
    // colours here, again after every theme switch.
    void FollowThemeInScrollBars();
    explicit KsGridCtrl(QTreeView* view);

    void ShowContextMenu(const QPoint& position);
    void ShowHeaderMenu(const QPoint& position);
    void AddExportAction(QMenu& menu);
    void OnHeadingClicked(int column);
    // Puts the rows in the order the sort asks for.
    void Resort();
    // The view rows from the viewport's top edge to its bottom edge (the
    // last row when the rows end above it); the frozen columns show the
    // same. First -1 when no row is in view.
    std::pair<int, int> RowsInView() const;
    void NoteHeaderButton(QEvent::Type type);
    bool TakeRowKey(QEvent* event);
    bool PressOnFrozenColumns(QEvent* event);
    void KeepingSidewaysScroll(const std::function<void()>& change);
    QList<KsGridColumnState> Columns() const;
    void PaintViewport(QWidget* viewport, QEvent* event);
    void PaintHeader(QHeaderView* header);
    void PaintFrame();

    QTreeView* m_view;
    KsGridModel* m_model;
    KsGridCtrlDelegate* m_delegate;
    KsGridExporter* m_exporter;
    KsGridFrozenColumns* m_frozen = nullptr;
    QWidget* m_overlayViewport = nullptr;
    QWidget* m_overlayHeaderViewport = nullptr;
    QFont m_rowFont;
    QFont m_headerFont;
    QString m_emptyText;
    QString m_title;
    bool m_sortable = false;
    int m_sortColumn = -1;
    KsGridSort m_sort = KsGridSort::None;
    // Changed records re-sort once, when the page has told them all.
    QTimer* m_resortTimer;
    // Widths of hidden columns, which the header reports as 0.
    QHash<int, int> m_hiddenWidths;
    // The widths when a button went down on the header: a release that
    // finds others ends a drag of a divider.
    QList<KsGridColumnState> m_columnsAtPress;
    QList<int> m_rowKeys;
    bool m_inViewportPaint = false;
    bool m_inOverlayPress = false;
    std::optional<bool> m_scrollBarsDark;
};
