#include "ui/kit/KsGridCtrl.h"

#include "ui/kit/KsGridCtrlDelegate.h"
#include "ui/kit/KsGridCtrlPainter.h"
#include "ui/kit/KsGridMetrics.h"
#include "ui/kit/KsTheme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>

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
    : QObject(view), m_view(view)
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
    header->setSectionsClickable(false);

    m_rowFont = KsTheme::MakeFont(13, false);
    m_headerFont = KsTheme::MakeFont(12, false);
    m_view->setFont(m_rowFont);
    header->setFont(m_headerFont);
    header->setFixedHeight(KsGridMetrics::LineHeight(m_headerFont));

    m_view->viewport()->update();
    header->viewport()->update();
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
    m_view->setColumnWidth(column, width);
    return column;
}

int KsGridCtrl::AddRow(const QStringList& cells)
{
    auto* item = new QTreeWidgetItem(cells.isEmpty() ? QStringList{QString()} : cells);
    m_view->addTopLevelItem(item);
    return m_view->topLevelItemCount() - 1;
}

void KsGridCtrl::SetCellText(int row, int column, const QString& text)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return;
    QTreeWidgetItem* item = m_view->topLevelItem(row);
    if (item->text(column) == text)
        return;
    item->setText(column, text);
}

void KsGridCtrl::SetCellTrend(int row, int column, KsRiseFall::Trend trend)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return;
    if (CellTrend(row, column) == trend)
        return;
    m_view->topLevelItem(row)->setData(column, kTrendRole, static_cast<int>(trend));
}

KsRiseFall::Trend KsGridCtrl::CellTrend(int row, int column) const
{
    if (row < 0 || row >= RowCount())
        return KsRiseFall::Trend::Flat;
    // A cell never marked holds no value, which reads as 0: Flat.
    return static_cast<KsRiseFall::Trend>(m_view->topLevelItem(row)->data(column, kTrendRole).toInt());
}

void KsGridCtrl::RemoveRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    delete m_view->takeTopLevelItem(row);
}

void KsGridCtrl::Clear()
{
    m_view->clear();
}

int KsGridCtrl::RowCount() const
{
    return m_view->topLevelItemCount();
}

int KsGridCtrl::ColumnCount() const
{
    return m_view->columnCount();
}

QString KsGridCtrl::CellText(int row, int column) const
{
    if (row < 0 || row >= RowCount())
        return {};
    return m_view->topLevelItem(row)->text(column);
}

int KsGridCtrl::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = m_view->selectedItems();
    return selected.isEmpty() ? -1 : m_view->indexOfTopLevelItem(selected.first());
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
    QTreeWidgetItem* item = m_view->itemAt(position);
    if (item)
        m_view->setCurrentItem(item);
    QMenu menu(m_view);
    emit ContextMenuRequested(menu, item ? m_view->indexOfTopLevelItem(item) : -1);
    if (!menu.isEmpty())
        menu.exec(m_view->viewport()->mapToGlobal(position));
}

bool KsGridCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint)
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
