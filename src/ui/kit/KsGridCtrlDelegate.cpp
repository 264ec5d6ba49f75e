/*
 * Turns a model index into one PaintCell call and into the size that call needs. The text and
 * trend come from the index's own roles, the alignment from its column's heading, and the
 * rectangle, font and selection from the view's option. sizeHint adds the padding twice, as
 * PaintCell takes it off both sides before fitting the text.
 */
#include "ui/kit/KsGridCtrlDelegate.h"

#include "ui/kit/KsGridCtrlPainter.h"
#include "ui/kit/KsGridMetrics.h"
#include "ui/kit/KsGridModel.h"

#include <QFontMetrics>
#include <QPainter>

void KsGridCtrlDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_repainted && !m_repainted->intersects(option.rect))
        return;
    const QAbstractItemModel* model = index.model();
    const auto alignment =
        Qt::Alignment(model->headerData(index.column(), Qt::Horizontal, Qt::TextAlignmentRole).toInt());
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // An index without data gives an empty QVariant, which toInt reads as trend 0.
    const auto trend = static_cast<KsRiseFall::Trend>(index.data(KsGridModel::kTrendRole).toInt());
    KsGridCtrlPainter::PaintCell(*painter, option.rect, index.row(), selected,
                                 index.data(Qt::DisplayRole).toString(), alignment, option.font, trend);
}

QSize KsGridCtrlDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    return {QFontMetrics(option.font).horizontalAdvance(text) + 2 * KsGridMetrics::kCellPadding,
            KsGridMetrics::LineHeight(option.font)};
}
