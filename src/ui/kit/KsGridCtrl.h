#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

#include "ui/kit/KsRiseFall.h"

class QMenu;
class QPoint;
class QTreeWidget;
class QWidget;

// The table of the terminal, attached to a list view built from a page
// template (a QTreeWidget in report form: one top-level item per row, no
// tree decoration). It draws the rows, the column header and the hint of an
// empty table in the theme colours; cells hold plain text, which a page may
// mark as risen or fallen (KsRiseFall picks the colour while painting). The
// grid does not sort or edit. Rows and columns count from 0.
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
    // Deletes one row; ignored outside the table. Later rows move up one.
    void RemoveRow(int row);
    // Deletes all rows; the columns stay.
    void Clear();

    int RowCount() const;
    int ColumnCount() const;
    // The cell's text, empty outside the table.
    QString CellText(int row, int column) const;
    // The selected row, or -1 when none is selected.
    int SelectedRow() const;
    const QString& EmptyText() const;
    // Replaces the empty-table hint and, while the table is empty,
    // repaints it.
    void SetEmptyText(const QString& emptyText);

    QTreeWidget* View() const;

    // The item data role that holds a cell's trend, read by the delegate.
    static constexpr int kTrendRole = Qt::UserRole + 0x100;

signals:
    // A right-click on the rows: the row under the pointer (now selected),
    // or -1 below the last row. Handlers add their actions to `menu`; the
    // grid shows it when it has any.
    void ContextMenuRequested(QMenu& menu, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The view's own scroll bars are no kit controls; they take the theme's
    // colours here, again after every theme switch.
    void FollowThemeInScrollBars();
    explicit KsGridCtrl(QTreeWidget* view);

    void ShowContextMenu(const QPoint& position);
    void PaintViewport(QEvent* event);
    void PaintHeader();
    void PaintFrame();

    QTreeWidget* m_view;
    QFont m_rowFont;
    QFont m_headerFont;
    QString m_emptyText;
    bool m_inViewportPaint = false;
    std::optional<bool> m_scrollBarsDark;
};
