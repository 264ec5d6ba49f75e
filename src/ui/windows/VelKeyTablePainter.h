#pragma once

#include "ui/windows/VelKeyTable.h"

#include <QSize>

#include <vector>

class QPainter;

// Draws the key table: a heading row, then one row a key, the rows striped
// as the grids are.
namespace VelKeyTablePainter {

QSize SizeFor(const std::vector<VelKeyText>& table);
void Paint(QPainter& painter, const QSize& size, const std::vector<VelKeyText>& table);

} // namespace VelKeyTablePainter
