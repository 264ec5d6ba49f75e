/*
 * Turns a page's column table into grid columns, counting the index up so that table order is
 * kept.
 */
#include "ui/pages/VelGridColumn.h"

#include <QString>

#include "ui/kit/KsGridCtrl.h"

void VelGridColumn::InsertAll(KsGridCtrl& grid, std::span<const VelGridColumn> columns)
{
    int index = 0;
    for (const VelGridColumn& column : columns)
        grid.InsertColumn(index++, QString::fromUtf8(column.title), column.alignment, column.width);
}
