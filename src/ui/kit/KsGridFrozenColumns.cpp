/*
 * Lays a second tree view over the left edge of the first and keeps the two in step through
 * signals. Follow is the centre: scrolling sideways, resizing, and changes of columns or rows lead
 * to it, and it copies widths and hidden state, then decides whether the overlay shows. A width
 * dragged on the overlay goes to the view first and returns through Follow, so the view's widths
 * are the ones that count.
 */
#include "ui/kit/KsGridFrozenColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

KsGridFrozenColumns::KsGridFrozenColumns(QTreeView* view, int count)
    : QObject(view), m_view(view), m_viewport(view->viewport()), m_overlay(new QTreeView(view)), m_count(count)
{
    m_overlay->setModel(view->model());
    // Has to come after setModel, which gives the overlay a selection model of its own. With the
    // shared one, a row selected in either view is selected in both.
    m_overlay->setSelectionModel(view->selectionModel());
    m_overlay->setItemDelegate(view->itemDelegate());
    m_overlay->setSelectionMode(view->selectionMode());
    m_overlay->setSelectionBehavior(view->selectionBehavior());
    m_overlay->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_overlay->setRootIsDecorated(false);
    m_overlay->setItemsExpandable(false);
    m_overlay->setIndentation(0);
    m_overlay->setUniformRowHeights(true);
    m_overlay->setVerticalScrollMode(view->verticalScrollMode());
    m_overlay->setFrameShape(QFrame::NoFrame);
    m_overlay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_overlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The keys stay with the view, which scrolls to what they reach.
    m_overlay->setFocusPolicy(Qt::NoFocus);
    m_overlay->viewport()->setAutoFillBackground(false);
    // Qt does not erase the viewport before a paint now, so the painting has to cover every pixel
    // of it.
    m_overlay->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_overlay->header()->setStretchLastSection(false);
    m_overlay->header()->setSectionsMovable(false);
    m_overlay->hide();
    FollowLook();

    QScrollBar* rows = view->verticalScrollBar();
    // The two connections do not chase each other: setValue emits valueChanged only when the value
    // really changes.
    connect(rows, &QScrollBar::valueChanged, m_overlay->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_overlay->verticalScrollBar(), &QScrollBar::valueChanged, rows, &QScrollBar::setValue);
    // The overlay's own range may come later than the view's.
    connect(m_overlay->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { m_overlay->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value()); });
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &KsGridFrozenColumns::Follow);
    connect(view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &KsGridFrozenColumns::Follow);
    connect(view->header(), &QHeaderView::sectionResized, this, &KsGridFrozenColumns::Follow);
    // Follow hides the overlay for an empty table, so it has to run again when the row count
    // reaches or leaves zero. These connections belong to the model the view has now.
    connect(view->model(), &QAbstractItemModel::modelReset, this, &KsGridFrozenColumns::Follow);
    connect(view->model(), &QAbstractItemModel::rowsInserted, this, &KsGridFrozenColumns::Follow);
    connect(view->model(), &QAbstractItemModel::rowsRemoved, this, &KsGridFrozenColumns::Follow);
    // Hiding a section reports it resized to width 0, which must not reach the view as a real
    // width.
    connect(m_overlay->header(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!m_following && column < m_count && width > 0)
            m_view->setColumnWidth(column, width);
    });
    view->viewport()->installEventFilter(this);
    Follow();
}

// Copies the look once and tracks nothing: after a change of the view's fonts, header height or
// clickability it has to be called again.
void KsGridFrozenColumns::FollowLook()
{
    m_overlay->setFont(m_view->font());
    QHeaderView* header = m_overlay->header();
    header->setFont(m_view->header()->font());
    // With headers of equal height the first rows of both views start at the same y.
    header->setFixedHeight(m_view->header()->height());
    header->setSectionsClickable(m_view->header()->sectionsClickable());
}

void KsGridFrozenColumns::Follow()
{
    m_following = true;
    const QHeaderView* header = m_view->header();
    int width = 0;
    // Runs over all columns, not just the first m_count, because the overlay has the whole model
    // and the rest must be hidden in it.
    for (int column = 0; column < header->count(); ++column) {
        const bool hidden = column >= m_count || m_view->isColumnHidden(column);
        m_overlay->setColumnHidden(column, hidden);
        if (hidden)
            continue;
        m_overlay->setColumnWidth(column, m_view->columnWidth(column));
        // Hidden columns add nothing: frozen columns of 80 and 60 pixels make an overlay 140 wide,
        // or 80 with the second hidden.
        width += m_view->columnWidth(column);
    }
    m_following = false;

    // Unscrolled, the view shows the columns where they are; columns as
    // wide as the view leave nothing to scroll beside them; an empty table
    // shows its hint across the view.
    const QWidget* viewport = m_view->viewport();
    const bool shown = m_view->horizontalScrollBar()->value() > 0 && width > 0 && width < viewport->width()
                       && m_view->model()->rowCount() > 0;
    if (shown) {
        const QPoint topLeft = m_view->contentsRect().topLeft();
        // contentsRect starts inside the view's frame, and the overlay has no frame of its own, so
        // its header and rows fall exactly on the view's.
        m_overlay->setGeometry(topLeft.x(), topLeft.y(), width, header->height() + viewport->height());
        m_overlay->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
        m_overlay->raise();
    }
    m_overlay->setVisible(shown);
}

bool KsGridFrozenColumns::eventFilter(QObject* watched, QEvent* event)
{
    // Only the event is looked at first: while the view is being destroyed
    // its viewport still sends events here.
    if (event->type() == QEvent::Resize && watched == m_viewport)
        Follow();
    return false;
}
