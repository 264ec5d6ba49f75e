#include "ui/kit/KsGridCtrl.h"

#include "ui/kit/KsGridCtrlDelegate.h"
#include "ui/kit/KsGridCtrlPainter.h"
#include "ui/kit/KsGridExport.h"
#include "ui/kit/KsGridMetrics.h"
#include "ui/kit/KsGridRow.h"
#include "ui/kit/KsTheme.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

#include <utility>

namespace {

// View -> grid. A grid leaves it when it dies, so a later widget that
// happens to get the same address is never mistaken for a wrapped one.
QHash<const QWidget*, KsGridCtrl*>& Registry()
{
    static QHash<const QWidget*, KsGridCtrl*> registry;
    return registry;
}

}

KsGridCtrl* KsGridCtrl::Attach(QTreeWidget* view)
{
    if (view == nullptr)
        return nullptr;
    if (KsGridCtrl* existing = FromWindow(view))
        return existing;
    return new KsGridCtrl(view);
}

KsGridCtrl* KsGridCtrl::FromWindow(const QWidget* window)
{
    return Registry().value(window, nullptr);
}

KsGridCtrl::KsGridCtrl(QTreeWidget* view)
    : QObject(view), m_view(view), m_resortTimer(new QTimer(this))
{
    Registry().insert(m_view, this);
    m_view->setItemDelegate(new KsGridCtrlDelegate(this));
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
    m_resortTimer->setSingleShot(true);
    m_resortTimer->setInterval(0);
    connect(m_resortTimer, &QTimer::timeout, this, &KsGridCtrl::Resort);
}

KsGridCtrl::~KsGridCtrl()
{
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
    header->setSectionsClickable(m_sortable);

    m_rowFont = KsTheme::MakeFont(13, false);
    m_headerFont = KsTheme::MakeFont(12, false);
    m_view->setFont(m_rowFont);
    header->setFont(m_headerFont);
    header->setFixedHeight(KsGridMetrics::LineHeight(m_headerFont));

    m_view->viewport()->update();
    header->viewport()->update();
}

void KsGridCtrl::SetTitle(const QString& title)
{
    m_title = title;
}

void KsGridCtrl::SetSortable(bool sortable)
{
    m_sortable = sortable;
    m_view->header()->setSectionsClickable(sortable);
    if (!sortable)
        SortBy(-1, KsGridSort::None);
}

int KsGridCtrl::SortColumn() const
{
    return m_sort == KsGridSort::None ? -1 : m_sortColumn;
}

KsGridSort KsGridCtrl::SortDirection() const
{
    return m_sort;
}

void KsGridCtrl::SortBy(int column, KsGridSort direction)
{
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
    SortBy(column, column == SortColumn() ? KsGridSortOrder::Next(m_sort) : KsGridSort::Descending);
}

void KsGridCtrl::Resort()
{
    m_resortTimer->stop();
    QStringList cells;
    if (m_sort != KsGridSort::None) {
        for (const KsGridRow* row : m_rows)
            cells << row->text(m_sortColumn);
    } else {
        cells.resize(m_rows.size());
    }
    const QList<int> order = KsGridSortOrder::Arrange(cells, m_sort);
    bool shown = true;
    for (int position = 0; position < order.size(); ++position) {
        KsGridRow* row = m_rows[order[position]];
        row->position = position;
        shown = shown && m_view->topLevelItem(position) == row;
    }
    // The view's sort keeps the selection and the current row.
    if (!shown)
        m_view->sortItems(0, Qt::AscendingOrder);
}

void KsGridCtrl::SetColumnHidden(int column, bool hidden)
{
    if (column <= 0 || column >= ColumnCount() || hidden == IsColumnHidden(column))
        return;
    if (hidden) {
        m_hiddenWidths.insert(column, m_view->columnWidth(column));
        m_view->setColumnHidden(column, true);
        // A sort by a column out of sight could not be seen or undone.
        if (column == SortColumn())
            SortBy(-1, KsGridSort::None);
    } else {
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

QList<KsGridColumnState> KsGridCtrl::Columns() const
{
    QList<KsGridColumnState> columns;
    for (int column = 0; column < ColumnCount(); ++column) {
        const bool hidden = IsColumnHidden(column);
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

int KsGridCtrl::InsertColumn(int index, const QString& heading, Qt::Alignment alignment, int width)
{
    const int count = ColumnCount();
    const int column = (index < 0 || index > count) ? count : index;
    m_view->setColumnCount(count + 1);

    // Columns after the new one move one place to the right, with their
    // heading, alignment, width and cells.
    QTreeWidgetItem* headerItem = m_view->headerItem();
    for (int c = count; c > column; --c) {
        headerItem->setText(c, headerItem->text(c - 1));
        headerItem->setTextAlignment(c, Qt::Alignment(headerItem->textAlignment(c - 1)));
        const bool hidden = m_view->isColumnHidden(c - 1);
        m_view->setColumnHidden(c, hidden);
        if (!hidden)
            m_view->setColumnWidth(c, m_view->columnWidth(c - 1));
        for (int row = 0; row < RowCount(); ++row) {
            QTreeWidgetItem* item = m_view->topLevelItem(row);
            item->setText(c, item->text(c - 1));
        }
    }
    for (int row = 0; row < RowCount(); ++row)
        m_view->topLevelItem(row)->setText(column, QString());

    headerItem->setText(column, heading);
    headerItem->setTextAlignment(column, (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    m_view->setColumnHidden(column, false);
    m_view->setColumnWidth(column, width);

    // What moved right keeps its place in the sort and the kept widths.
    if (m_sortColumn >= column)
        ++m_sortColumn;
    QHash<int, int> hiddenWidths;
    for (auto it = m_hiddenWidths.cbegin(); it != m_hiddenWidths.cend(); ++it)
        hiddenWidths.insert(it.key() >= column ? it.key() + 1 : it.key(), it.value());
    m_hiddenWidths = hiddenWidths;
    return column;
}

int KsGridCtrl::AddRow(const QStringList& cells)
{
    auto* row = new KsGridRow(cells.isEmpty() ? QStringList{QString()} : cells, RowCount());
    m_rows.append(row);
    m_view->addTopLevelItem(row);
    if (m_sort != KsGridSort::None)
        m_resortTimer->start();
    return row->logical;
}

void KsGridCtrl::SetCellText(int row, int column, const QString& text)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return;
    KsGridRow* item = m_rows[row];
    if (item->text(column) == text)
        return;
    item->setText(column, text);
    if (m_cellUpdates)
        RepaintCell(item, column);
    if (m_sort != KsGridSort::None && column == m_sortColumn)
        m_resortTimer->start();
}

void KsGridCtrl::SetCellTrend(int row, int column, KsRiseFall::Trend trend)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return;
    if (m_rows[row]->Trend(column) == trend)
        return;
    // The trend is no item data, so the view hears nothing of it.
    m_rows[row]->SetTrend(column, trend);
    RepaintCell(m_rows[row], column);
}

void KsGridCtrl::RepaintCell(const KsGridRow* item, int column)
{
    QRect rowRect;
    if (m_cellUpdates) {
        const auto inView = m_rowsInView.constFind(item);
        if (inView == m_rowsInView.cend())
            return;
        rowRect = *inView;
    } else {
        rowRect = m_view->visualItemRect(item);
    }
    const QHeaderView* header = m_view->header();
    const QRect cell(header->sectionViewportPosition(column), rowRect.top(), header->sectionSize(column),
                     rowRect.height());
    m_view->viewport()->update(cell);
}

KsRiseFall::Trend KsGridCtrl::CellTrend(int row, int column) const
{
    if (row < 0 || row >= RowCount())
        return KsRiseFall::Trend::Flat;
    return m_rows[row]->Trend(column);
}

KsGridCtrl::CellUpdates::CellUpdates(KsGridCtrl& grid)
    : m_grid(grid),
      m_wasBlocked(grid.m_view->model()->blockSignals(true)),
      m_wasUpdating(std::exchange(grid.m_cellUpdates, true))
{
    QTreeWidget* view = grid.m_view;
    if (m_wasUpdating || !view->isVisible())
        return;
    // The rows in view, from the top of the viewport down.
    const int height = view->viewport()->height();
    for (int y = 0; y < height;) {
        const QTreeWidgetItem* item = view->itemAt(0, y);
        if (!item)
            break;
        const QRect rect = view->visualItemRect(item);
        if (rect.height() <= 0)
            break;
        grid.m_rowsInView.insert(static_cast<const KsGridRow*>(item), rect);
        y = rect.bottom() + 1;
    }
}

KsGridCtrl::CellUpdates::~CellUpdates()
{
    m_grid.m_cellUpdates = m_wasUpdating;
    m_grid.m_view->model()->blockSignals(m_wasBlocked);
    if (!m_wasUpdating)
        m_grid.m_rowsInView.clear();
}

void KsGridCtrl::RemoveRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    KsGridRow* item = m_rows.takeAt(row);
    for (int later = row; later < m_rows.size(); ++later)
        m_rows[later]->logical = later;
    delete m_view->takeTopLevelItem(m_view->indexOfTopLevelItem(item));
}

void KsGridCtrl::Clear()
{
    m_rows.clear();
    m_view->clear();
}

int KsGridCtrl::RowCount() const
{
    return static_cast<int>(m_rows.size());
}

int KsGridCtrl::ColumnCount() const
{
    return m_view->columnCount();
}

QString KsGridCtrl::CellText(int row, int column) const
{
    if (row < 0 || row >= RowCount())
        return {};
    return m_rows[row]->text(column);
}

int KsGridCtrl::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = m_view->selectedItems();
    return selected.isEmpty() ? -1 : static_cast<KsGridRow*>(selected.first())->logical;
}

void KsGridCtrl::SelectRow(int row)
{
    if (row >= 0 && row < RowCount())
        m_view->setCurrentItem(m_rows[row]);
}

int KsGridCtrl::RowOf(const QModelIndex& index) const
{
    const KsGridRow* row = Row(index.isValid() && !index.parent().isValid() ? index.row() : -1);
    return row ? row->logical : -1;
}

KsGridRow* KsGridCtrl::Row(int position) const
{
    if (position < 0 || position >= m_view->topLevelItemCount())
        return nullptr;
    return static_cast<KsGridRow*>(m_view->topLevelItem(position));
}

QList<QStringList> KsGridCtrl::ShownRows() const
{
    const QHeaderView* header = m_view->header();
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            columns.append(column);
    }
    QList<QStringList> rows;
    QStringList headings;
    for (int column : columns)
        headings << m_view->headerItem()->text(column);
    rows.append(headings);
    for (int position = 0; position < m_view->topLevelItemCount(); ++position) {
        QStringList cells;
        for (int column : columns)
            cells << m_view->topLevelItem(position)->text(column);
        rows.append(cells);
    }
    return rows;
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

QTreeWidget* KsGridCtrl::View() const
{
    return m_view;
}

void KsGridCtrl::ShowContextMenu(const QPoint& position)
{
    auto* item = static_cast<KsGridRow*>(m_view->itemAt(position));
    if (item)
        m_view->setCurrentItem(item);
    QMenu menu(m_view);
    emit ContextMenuRequested(menu, item ? item->logical : -1);
    AddExportAction(menu);
    menu.exec(m_view->viewport()->mapToGlobal(position));
}

void KsGridCtrl::ShowHeaderMenu(const QPoint& position)
{
    QMenu menu(m_view);
    for (int column = 0; column < ColumnCount(); ++column) {
        QAction* action = menu.addAction(m_view->headerItem()->text(column));
        action->setCheckable(true);
        action->setChecked(!IsColumnHidden(column));
        // The code says which row is which; it stays.
        action->setEnabled(column > 0);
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
        KsGridExport::Run(m_view, m_title.isEmpty() ? QStringLiteral("表格") : m_title, ShownRows());
    });
}

bool KsGridCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Only the event types are looked at first: while the view is being
    // destroyed it still sends events here, and is no list view any more.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease) {
        if (watched == m_view->header()->viewport())
            NoteHeaderButton(type);
        return false;
    }
    if (type != QEvent::Paint)
        return false;
    if (watched == m_view->viewport()) {
        // The nested delivery below comes through here again; it goes on to
        // the view's own row painting.
        if (m_inViewportPaint)
            return false;
        PaintViewport(event);
        return true;
    }
    if (watched == m_view->header()->viewport()) {
        PaintHeader();
        return true;
    }
    if (watched == m_view) {
        PaintFrame();
        return true;
    }
    return false;
}

// A divider dragged to a new place is announced when the button comes up,
// not on each step of the drag. A double click on a divider fits the column
// to its cells, and is announced the same way.
void KsGridCtrl::NoteHeaderButton(QEvent::Type type)
{
    if (type != QEvent::MouseButtonRelease) {
        m_columnsAtPress = Columns();
        return;
    }
    if (!m_columnsAtPress.isEmpty() && Columns() != m_columnsAtPress)
        emit ColumnsChanged();
    m_columnsAtPress.clear();
}

// Background first, then the rows as the view draws them (through the
// delegate), then the hint of an empty table on top.
void KsGridCtrl::PaintViewport(QEvent* event)
{
    FollowThemeInScrollBars();
    QWidget* viewport = m_view->viewport();
    {
        QPainter painter(viewport);
        KsGridCtrlPainter::PaintBackground(painter, viewport->rect());
    }
    m_inViewportPaint = true;
    QCoreApplication::sendEvent(viewport, event);
    m_inViewportPaint = false;

    if (RowCount() > 0 || m_emptyText.isEmpty())
        return;
    // The list's client area starts above the column header.
    const QRect contents = m_view->contentsRect();
    const QRect client(viewport->mapFrom(m_view, contents.topLeft()), contents.size());
    QPainter painter(viewport);
    KsGridCtrlPainter::PaintEmptyHint(painter, client, m_emptyText, m_rowFont);
}

void KsGridCtrl::PaintHeader()
{
    QHeaderView* header = m_view->header();
    QWidget* viewport = header->viewport();
    const QTreeWidgetItem* headerItem = m_view->headerItem();

    QList<KsGridHeaderSection> sections;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        KsGridHeaderSection section;
        section.rect = QRect(header->sectionViewportPosition(logical), 0, header->sectionSize(logical),
                             viewport->height());
        section.text = headerItem->text(logical);
        section.alignment = Qt::Alignment(headerItem->textAlignment(logical));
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
