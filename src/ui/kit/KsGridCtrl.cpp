/*
 * Turns a plain QTreeView into a themed, sortable table from outside: event filters on the view
 * and its viewports take over the painting and part of the input, while the view keeps layout,
 * scrolling and selection. Two row numberings run through the code: the records' own indices,
 * which the public methods speak, and view positions, which a sort rearranges; the model's
 * Position and Record translate between them. Reports of changed records go to the model first,
 * then to Resort, at once or through a timer. Some events are sent a second time from inside the
 * filter, and two flags let that second delivery pass.
 */
#include "ui/kit/KsGridCtrl.h"

#include "ui/kit/KsGridCtrlDelegate.h"
#include "ui/kit/KsGridCtrlPainter.h"
#include "ui/kit/KsGridExporter.h"
#include "ui/kit/KsGridFrozenColumns.h"
#include "ui/kit/KsGridMetrics.h"
#include "ui/kit/KsGridModel.h"
#include "ui/kit/KsGridRecords.h"
#include "ui/kit/KsTheme.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// View -> grid. A grid leaves it when it dies, so a later widget that
// happens to get the same address is never mistaken for a wrapped one.
QHash<const QWidget*, KsGridCtrl*>& Registry()
{
    // The keys are only compared as addresses, so a lookup with a widget that is half destroyed
    // does no harm to the lookup itself.
    static QHash<const QWidget*, KsGridCtrl*> registry;
    return registry;
}

}

KsGridCtrl* KsGridCtrl::Attach(QTreeView* view)
{
    if (view == nullptr)
        return nullptr;
    // A second grid on the same view would replace its model and filter its events twice, so the
    // first one is handed back.
    if (KsGridCtrl* existing = FromWindow(view))
        return existing;
    // The view becomes the QObject parent and deletes the grid; the caller must not.
    return new KsGridCtrl(view);
}

KsGridCtrl* KsGridCtrl::FromWindow(const QWidget* window)
{
    return Registry().value(window, nullptr);
}

KsGridCtrl::KsGridCtrl(QTreeView* view)
    : QObject(view), m_view(view), m_model(new KsGridModel(this)), m_delegate(new KsGridCtrlDelegate(this)),
      m_exporter(new KsGridExporter(view)), m_resortTimer(new QTimer(this))
{
    Registry().insert(m_view, this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    // Qt runs the filter installed last first, so these see an event before the view's own
    // viewport handling does. The view itself is watched for keys and its frame, the viewports for
    // painting and mouse buttons.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_view->header()->viewport()->installEventFilter(this);
    // A bordered list gets a 1-pixel outline the grid draws itself; the
    // viewport is painted whole, so nothing is erased first.
    if (m_view->frameShape() != QFrame::NoFrame) {
        m_view->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_view->setLineWidth(1);
    }
    m_view->viewport()->setAutoFillBackground(false);
    m_view->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, &KsGridCtrl::ShowContextMenu);
    m_view->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view->header(), &QWidget::customContextMenuRequested, this, &KsGridCtrl::ShowHeaderMenu);
    connect(m_view->header(), &QHeaderView::sectionClicked, this, &KsGridCtrl::OnHeadingClicked);
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const int row = RowOf(index); row >= 0)
            emit RowDoubleClicked(row);
    });
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &KsGridCtrl::SelectionChanged);
    m_resortTimer->setSingleShot(true);
    // With an interval of 0 the timer fires when control is back in the event loop. Ten changes
    // told in one go restart it ten times and cost one sort.
    m_resortTimer->setInterval(0);
    connect(m_resortTimer, &QTimer::timeout, this, &KsGridCtrl::Resort);
}

KsGridCtrl::~KsGridCtrl()
{
    // When the view deletes its children its QTreeView part is already gone, so m_view may serve
    // here as a key only and must not be called.
    Registry().remove(m_view);
}

void KsGridCtrl::Setup(const QString& emptyText)
{
    m_emptyText = emptyText;

    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setRootIsDecorated(false);
    m_view->setItemsExpandable(false);
    m_view->setIndentation(0);
    m_view->setUniformRowHeights(true);

    QHeaderView* header = m_view->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    // Taken from m_sortable, so SetSortable works whether it is called before or after Setup.
    header->setSectionsClickable(m_sortable);

    m_rowFont = KsTheme::MakeFont(13, false);
    m_headerFont = KsTheme::MakeFont(12, false);
    m_view->setFont(m_rowFont);
    header->setFont(m_headerFont);
    header->setFixedHeight(KsGridMetrics::LineHeight(m_headerFont));

    if (m_frozen)
        m_frozen->FollowLook();
    m_view->viewport()->update();
    header->viewport()->update();
}

void KsGridCtrl::SetFrozenColumns(int count)
{
    // A second call is ignored, even with another count; the filters and connections below are
    // therefore made once.
    if (m_frozen || count <= 0)
        return;
    m_frozen = new KsGridFrozenColumns(m_view, count);
    QTreeView* overlay = m_frozen->Overlay();
    // Kept as bare addresses for eventFilter to compare with, so it need not go through the
    // overlay for each event.
    m_overlayViewport = overlay->viewport();
    m_overlayHeaderViewport = overlay->header()->viewport();
    m_overlayViewport->installEventFilter(this);
    m_overlayHeaderViewport->installEventFilter(this);
    overlay->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(overlay, &QWidget::customContextMenuRequested, this, [this, overlay](const QPoint& position) {
        // The position arrives in the overlay's coordinates, but ShowContextMenu looks it up in
        // the main view. Going through global coordinates makes it right there, however far the
        // view is scrolled sideways.
        ShowContextMenu(m_view->viewport()->mapFromGlobal(overlay->viewport()->mapToGlobal(position)));
    });
    overlay->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(overlay->header(), &QWidget::customContextMenuRequested, this, [this, overlay](const QPoint& position) {
        ShowHeaderMenu(m_view->header()->viewport()->mapFromGlobal(overlay->header()->viewport()->mapToGlobal(position)));
    });
    connect(overlay->header(), &QHeaderView::sectionClicked, this, &KsGridCtrl::OnHeadingClicked);
    connect(overlay, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const int row = RowOf(index); row >= 0)
            emit RowDoubleClicked(row);
    });
}

void KsGridCtrl::SetRecords(const KsGridRecords& records)
{
    // A sort still pending belongs to the old records. The sort fields are reset directly because
    // SortBy would first arrange rows that are about to be replaced.
    m_resortTimer->stop();
    m_sortColumn = -1;
    m_sort = KsGridSort::None;
    m_hiddenWidths.clear();
    m_model->SetRecords(&records);
    for (int column = 0; column < records.ColumnCount(); ++column) {
        // The view is called directly: the grid's own SetColumnHidden would pass over column 0 and
        // emit ColumnsChanged, which a page could mistake for a choice of the user.
        m_view->setColumnHidden(column, false);
        m_view->setColumnWidth(column, records.Width(column));
    }
}

void KsGridCtrl::RecordsReset()
{
    m_model->Reset();
    // Sorted at once, not by the timer, with the column and direction in force before the reset.
    Resort();
}

void KsGridCtrl::RecordInserted(int record)
{
    m_model->Inserted(record);
    // Until the timer fires, the new row stays where the model put it. Unsorted rows need no
    // further step.
    if (m_sort != KsGridSort::None)
        m_resortTimer->start();
}

void KsGridCtrl::RecordRemoved(int record)
{
    // No new sort is needed: taking one row out leaves the others in order.
    m_model->Removed(record);
}

std::pair<int, int> KsGridCtrl::RowsInView() const
{
    // Both numbers are view positions, not record indices. If five rows end above the bottom edge,
    // the second indexAt finds nothing and gives -1, so the result is {0, 4}; an empty table gives
    // {-1, -1}.
    const int top = m_view->indexAt(QPoint(0, 0)).row();
    const int bottom = m_view->indexAt(QPoint(0, m_view->viewport()->height() - 1)).row();
    return {top, bottom >= 0 ? bottom : RowCount() - 1};
}

void KsGridCtrl::RecordsChanging()
{
    const auto [top, bottom] = RowsInView();
    if (top >= 0)
        m_model->Note(top, bottom);
}

void KsGridCtrl::RecordsChanged(int first, int last)
{
    // first and last are record indices, top and bottom view positions; in a sorted grid the two
    // ranges cannot be compared directly, so the model gets both.
    const auto [top, bottom] = RowsInView();
    if (top >= 0)
        m_model->Changed(first, last, top, bottom);
    // Runs even when no row is in view, since a changed key alters the order the rows must have
    // when they are next seen.
    if (m_sort != KsGridSort::None)
        m_resortTimer->start();
}

void KsGridCtrl::SetTitle(const QString& title)
{
    m_title = title;
}

void KsGridCtrl::SetSortable(bool sortable)
{
    m_sortable = sortable;
    m_view->header()->setSectionsClickable(sortable);
    if (m_frozen)
        m_frozen->FollowLook();
    // Comes after m_sortable is cleared and puts the rows back in their own order; a column of -1
    // is what SortBy takes as no sort.
    if (!sortable)
        SortBy(-1, KsGridSort::None);
}

int KsGridCtrl::SortColumn() const
{
    // m_sortColumn can still name a column while the direction is None, as after SortBy(3,
    // KsGridSort::None), so the direction decides.
    return m_sort == KsGridSort::None ? -1 : m_sortColumn;
}

KsGridSort KsGridCtrl::SortDirection() const
{
    return m_sort;
}

void KsGridCtrl::SortBy(int column, KsGridSort direction)
{
    // Column and direction are cleared together: in a table of 5 columns, SortBy(7,
    // KsGridSort::Descending) becomes column -1 with None.
    const bool inTable = column >= 0 && column < ColumnCount();
    m_sortColumn = inTable ? column : -1;
    m_sort = inTable ? direction : KsGridSort::None;
    Resort();
    m_view->header()->viewport()->update();
}

void KsGridCtrl::OnHeadingClicked(int column)
{
    if (!m_sortable)
        return;
    // The first click on another heading sorts descending; further clicks on it step on with Next.
    // Once a step reaches None, SortColumn gives -1, so the click after that starts at descending
    // again.
    SortBy(column, column == SortColumn() ? KsGridSortOrder::Next(m_sort) : KsGridSort::Descending);
}

void KsGridCtrl::Resort()
{
    // This sort covers the one a running timer still waits to do.
    m_resortTimer->stop();
    m_model->Arrange(m_sortColumn, m_sort);
}

void KsGridCtrl::SetColumnHidden(int column, bool hidden)
{
    // Returning when nothing would change also keeps ColumnsChanged from being emitted without a
    // change.
    if (column <= 0 || column >= ColumnCount() || hidden == IsColumnHidden(column))
        return;
    if (hidden) {
        // Read before hiding, because the view reports 0 for a hidden column. A column 110 wide is
        // stored as 110 here, and showing it again takes that number back out.
        m_hiddenWidths.insert(column, m_view->columnWidth(column));
        m_view->setColumnHidden(column, true);
        // A sort by a column out of sight could not be seen or undone.
        if (column == SortColumn())
            SortBy(-1, KsGridSort::None);
    } else {
        // take gives 0 when no width was stored; the column then shows with the width the view has
        // for it.
        const int width = m_hiddenWidths.take(column);
        m_view->setColumnHidden(column, false);
        if (width > 0)
            m_view->setColumnWidth(column, width);
    }
    emit ColumnsChanged();
}

bool KsGridCtrl::IsColumnHidden(int column) const
{
    return m_view->isColumnHidden(column);
}

void KsGridCtrl::SetColumnOmitted(int column, bool omitted)
{
    if (column > 0 && column < ColumnCount())
        m_view->setColumnHidden(column, omitted);
}

QString KsGridCtrl::Heading(int column) const
{
    return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int KsGridCtrl::ColumnWidth(int column) const
{
    return m_view->columnWidth(column);
}

QList<KsGridColumnState> KsGridCtrl::Columns() const
{
    QList<KsGridColumnState> columns;
    for (int column = 0; column < ColumnCount(); ++column) {
        const bool hidden = IsColumnHidden(column);
        // The fallback avoids a width of 0, which KsGridColumnLayout::Apply would not accept as an
        // entry, so the hidden state would be lost on reading the text back.
        columns.append({hidden ? m_hiddenWidths.value(column, m_view->header()->defaultSectionSize())
                               : m_view->columnWidth(column),
                        hidden});
    }
    return columns;
}

QString KsGridCtrl::ColumnLayout() const
{
    return KsGridColumnLayout::Format(Columns());
}

void KsGridCtrl::ApplyColumnLayout(const QString& layout)
{
    // Starts from the present state, so a column whose entry Apply passes over is set to what it
    // already has. With "96,-110,76", column 1 is hidden with 110 stored for later, and columns 0
    // and 2 become 96 and 76 wide. ColumnsChanged is not emitted, so a page restoring its kept
    // text is not told to keep it again.
    QList<KsGridColumnState> columns = Columns();
    KsGridColumnLayout::Apply(layout, columns);
    for (int column = 0; column < columns.size(); ++column) {
        const KsGridColumnState& state = columns[column];
        m_view->setColumnHidden(column, state.hidden);
        if (state.hidden) {
            m_hiddenWidths.insert(column, state.width);
        } else {
            m_hiddenWidths.remove(column);
            m_view->setColumnWidth(column, state.width);
        }
    }
}

int KsGridCtrl::RowCount() const
{
    return m_model->rowCount();
}

int KsGridCtrl::ColumnCount() const
{
    return m_model->columnCount();
}

QString KsGridCtrl::CellText(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return {};
    // row is already the record's index, so a sort needs no translation here.
    return m_model->Records()->Text(row, column);
}

KsRiseFall::Trend KsGridCtrl::CellTrend(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return KsRiseFall::Trend::Flat;
    return m_model->Records()->Trend(row, column);
}

int KsGridCtrl::SelectedRow() const
{
    const QModelIndexList selected = m_view->selectionModel()->selectedRows();
    // The selection holds a view position; RowOf turns it into the record's index, which stays the
    // same when a sort moves the row.
    return selected.isEmpty() ? -1 : RowOf(selected.first());
}

void KsGridCtrl::SelectRow(int row)
{
    // If a sort shows record 7 at the top, its position is 0 and that is the row made current. In
    // single selection, making a row current also selects it.
    const int position = m_model->Position(row);
    if (position >= 0)
        KeepingSidewaysScroll([&] { m_view->setCurrentIndex(m_model->index(position, 0)); });
}

// A current row is scrolled into view; its column 0 would also scroll the
// view back to its left edge, which a row picked where it is shown never
// needs.
void KsGridCtrl::KeepingSidewaysScroll(const std::function<void()>& change)
{
    QScrollBar* sideways = m_view->horizontalScrollBar();
    const int offset = sideways->value();
    change();
    sideways->setValue(offset);
}

int KsGridCtrl::RowOf(const QModelIndex& index) const
{
    // The model check matters because index.row() means a position in this grid's model only; an
    // index of another model would yield an unrelated record.
    return index.isValid() && index.model() == m_model ? m_model->Record(index.row()) : -1;
}

QRect KsGridCtrl::RowRect(int row) const
{
    const int position = m_model->Position(row);
    if (position < 0)
        return {};
    // Column 0 supplies just the top and the height. It may be scrolled out at the left, so the
    // rectangle runs from 0 across the viewport instead.
    const QRect first = m_view->visualRect(m_model->index(position, 0));
    return {0, first.top(), m_view->viewport()->width(), first.height()};
}

QList<QStringList> KsGridCtrl::ShownRows() const
{
    return Snapshot().Texts();
}

KsGridRows KsGridCtrl::Snapshot() const
{
    const QHeaderView* header = m_view->header();
    QList<int> columns;
    // Walks the columns as they appear and leaves out hidden ones: three columns with the second
    // hidden give {0, 2}.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            columns.append(column);
    }
    std::vector<int> order;
    order.reserve(static_cast<size_t>(RowCount()));
    // One record index per view position: if records 0, 1, 2 are shown as 2, 0, 1, the order is
    // {2, 0, 1}.
    for (int position = 0; position < RowCount(); ++position)
        order.push_back(m_model->Record(position));
    const KsGridRecords* records = m_model->Records();
    return KsGridRows(records ? records->Copy() : nullptr, std::move(columns), std::move(order));
}

const QString& KsGridCtrl::EmptyText() const
{
    return m_emptyText;
}

void KsGridCtrl::SetEmptyText(const QString& emptyText)
{
    if (emptyText == m_emptyText)
        return;
    m_emptyText = emptyText;
    if (RowCount() == 0)
        m_view->viewport()->update();
}

void KsGridCtrl::SetRowKeys(const QList<int>& keys)
{
    m_rowKeys = keys;
}

QTreeView* KsGridCtrl::View() const
{
    return m_view;
}

void KsGridCtrl::ShowContextMenu(const QPoint& position)
{
    const int row = RowOf(m_view->indexAt(position));
    // Selected before the signal, so a handler that asks for SelectedRow gets the row under the
    // pointer. Below the last row the selection stays as it was.
    if (row >= 0)
        SelectRow(row);
    QMenu menu(m_view);
    // Handlers must add their actions during this call. The menu lives on the stack and goes when
    // exec returns, so a pointer to it must not be kept.
    emit ContextMenuRequested(menu, row);
    AddExportAction(menu);
    menu.exec(m_view->viewport()->mapToGlobal(position));
}

void KsGridCtrl::ShowHeaderMenu(const QPoint& position)
{
    QMenu menu(m_view);
    for (int column = 0; column < ColumnCount(); ++column) {
        QAction* action = menu.addAction(Heading(column));
        action->setCheckable(true);
        action->setChecked(!IsColumnHidden(column));
        // The code says which row is which; it stays.
        action->setEnabled(column > 0);
        // Connected after setChecked, so that ticking the shown columns while the menu is built
        // does not count as a toggle.
        connect(action, &QAction::toggled, this, [this, column](bool shown) { SetColumnHidden(column, !shown); });
    }
    AddExportAction(menu);
    menu.exec(m_view->header()->viewport()->mapToGlobal(position));
}

void KsGridCtrl::AddExportAction(QMenu& menu)
{
    if (!menu.isEmpty())
        menu.addSeparator();
    connect(menu.addAction(QStringLiteral("导出 CSV…")), &QAction::triggered, this, [this] {
        // The snapshot is taken when the action is chosen, not when the menu opens, so it holds
        // the records and order of that moment.
        m_exporter->Run(m_title.isEmpty() ? QStringLiteral("表格") : m_title, Snapshot());
    });
}

bool KsGridCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Only the event types are looked at first: while the view is being
    // destroyed it still sends events here, and is no list view any more.
    const QEvent::Type type = event->type();
    // A key that TakeRowKey accepts stops here; any other goes on to the view, which moves the
    // selection with the arrow keys as usual.
    if (type == QEvent::KeyPress && watched == m_view)
        return TakeRowKey(event);
    // The frozen columns' widgets are told by address alone, so that one
    // being destroyed is never asked what it is.
    const bool onOverlay = m_overlayViewport && watched == m_overlayViewport;
    const bool onOverlayHeader = m_overlayHeaderViewport && watched == m_overlayHeaderViewport;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease) {
        // Only takes note: the event still reaches the header, which does the dragging, fitting
        // and clicking itself.
        if (onOverlayHeader || watched == m_view->header()->viewport())
            NoteHeaderButton(type);
        // The press that PressOnFrozenColumns sends again arrives here too; m_inOverlayPress lets
        // it through, or the filter would call itself without end.
        if (onOverlay && type != QEvent::MouseButtonRelease && !m_inOverlayPress)
            return PressOnFrozenColumns(event);
        return false;
    }
    if (type != QEvent::Paint)
        return false;
    if (onOverlay || watched == m_view->viewport()) {
        // The nested delivery below comes through here again; it goes on to
        // the view's own row painting.
        if (m_inViewportPaint)
            return false;
        PaintViewport(static_cast<QWidget*>(watched), event);
        return true;
    }
    if (watched == m_view->header()->viewport()) {
        PaintHeader(m_view->header());
        return true;
    }
    if (onOverlayHeader) {
        PaintHeader(m_frozen->Overlay()->header());
        return true;
    }
    if (watched == m_view) {
        // The event ends here even for a view without a border, so QFrame's own frame drawing does
        // not run.
        PaintFrame();
        return true;
    }
    return false;
}

// A row picked on the frozen columns is picked where it is shown: the view
// keeps its sideways scroll and the keyboard focus.
bool KsGridCtrl::PressOnFrozenColumns(QEvent* event)
{
    // Row keys are caught on m_view alone, so it needs the focus for them to work after a click on
    // the frozen columns.
    m_view->setFocus(Qt::MouseFocusReason);
    m_inOverlayPress = true;
    KeepingSidewaysScroll([&] { QCoreApplication::sendEvent(m_frozen->Overlay()->viewport(), event); });
    m_inOverlayPress = false;
    // The overlay has already had the event through the nested call; passing it on would deliver
    // the press twice.
    return true;
}

// A divider dragged to a new place is announced when the button comes up,
// not on each step of the drag. A double click on a divider fits the column
// to its cells, and is announced the same way.
void KsGridCtrl::NoteHeaderButton(QEvent::Type type)
{
    // The filter sees a double click before the header acts on it, so these are still the widths
    // before the fit.
    if (type != QEvent::MouseButtonRelease) {
        m_columnsAtPress = Columns();
        return;
    }
    // Widths of 96, 110, 76 at the press and 96, 140, 76 at the release emit the signal; a plain
    // click on a heading finds them equal and emits nothing. An empty list means no press was
    // noted.
    if (!m_columnsAtPress.isEmpty() && Columns() != m_columnsAtPress)
        emit ColumnsChanged();
    m_columnsAtPress.clear();
}

bool KsGridCtrl::TakeRowKey(QEvent* event)
{
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int row = SelectedRow();
    // Without a selected row the key is left to the view, even one from the list.
    if (row < 0 || !m_rowKeys.contains(key))
        return false;
    emit RowKeyPressed(row, key);
    return true;
}

// Background first, then the rows as the view draws them (through the
// delegate), then the hint of an empty table on top.
void KsGridCtrl::PaintViewport(QWidget* viewport, QEvent* event)
{
    FollowThemeInScrollBars();
    {
        // The block ends this painter before the event is sent again: Qt allows one active painter
        // on a widget, and the view opens its own to draw the rows.
        QPainter painter(viewport);
        KsGridCtrlPainter::PaintBackground(painter, viewport->rect());
    }
    const QRegion repainted = static_cast<QPaintEvent*>(event)->region();
    // The delegate is lent the address of a local variable, so it must be set back to null before
    // this method returns.
    m_delegate->SetRepainted(&repainted);
    m_inViewportPaint = true;
    QCoreApplication::sendEvent(viewport, event);
    m_inViewportPaint = false;
    m_delegate->SetRepainted(nullptr);

    // The overlay's viewport comes through here as well; the hint is drawn on the main one only,
    // so it does not appear twice.
    if (viewport != m_view->viewport() || RowCount() > 0 || m_emptyText.isEmpty())
        return;
    // The list's client area starts above the column header.
    const QRect contents = m_view->contentsRect();
    // With a 1-pixel frame and a header 24 pixels high, the contents start at (1, 1) and the
    // viewport at (1, 25), so client starts at y = -24 in the viewport's coordinates. Its size
    // includes the header's height.
    const QRect client(viewport->mapFrom(m_view, contents.topLeft()), contents.size());
    QPainter painter(viewport);
    KsGridCtrlPainter::PaintEmptyHint(painter, client, m_emptyText, m_rowFont);
}

void KsGridCtrl::PaintHeader(QHeaderView* header)
{
    QWidget* viewport = header->viewport();

    QList<KsGridHeaderSection> sections;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        KsGridHeaderSection section;
        // sectionViewportPosition already allows for the sideways scroll, so a section may start
        // left of 0.
        section.rect = QRect(header->sectionViewportPosition(logical), 0, header->sectionSize(logical),
                             viewport->height());
        section.text = Heading(logical);
        section.alignment = Qt::Alignment(m_model->headerData(logical, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        section.sort = logical == SortColumn() ? m_sort : KsGridSort::None;
        sections.append(section);
    }
    QPainter painter(viewport);
    KsGridCtrlPainter::PaintHeader(painter, viewport->rect(), sections, m_headerFont);
}

void KsGridCtrl::PaintFrame()
{
    if (m_view->frameWidth() == 0)
        return;
    QPainter painter(m_view);
    KsGridCtrlPainter::PaintFrame(painter, m_view->rect());
}

void KsGridCtrl::FollowThemeInScrollBars()
{
    // m_scrollBarsDark is empty at first and an empty optional equals neither true nor false, so
    // the first paint sets the colours. Later paints return here until the theme changes, which
    // matters because setting a palette asks for another repaint.
    if (m_scrollBarsDark == KsTheme::IsDark())
        return;
    m_scrollBarsDark = KsTheme::IsDark();
    const KsPalette& colours = KsTheme::Palette();
    QPalette palette = m_view->horizontalScrollBar()->palette();
    // The style draws the groove from the button colour and the handle a
    // shade lighter, outlined in a darker shade of the window colour.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, colours.EditBackground);
    for (QPalette::ColorRole role : {QPalette::Light, QPalette::Midlight})
        palette.setColor(role, colours.ButtonHoverBackground);
    for (QPalette::ColorRole role : {QPalette::Mid, QPalette::Dark, QPalette::Shadow})
        palette.setColor(role, colours.Border);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, colours.ButtonText);
    for (QScrollBar* bar : {m_view->horizontalScrollBar(), m_view->verticalScrollBar()})
        bar->setPalette(palette);
}
