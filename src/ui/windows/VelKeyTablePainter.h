#pragma once

#include "ui/windows/VelHotkeys.h"

#include <QSize>

#include <vector>

class QPainter;

// Draws the key table: a heading row, then one row a key, the rows striped
// as the grids are.
namespace VelKeyTablePainter {

QSize SizeFor(const std::vector<CVelHotkeys::KeyText>& table);
void Paint(QPainter& painter, const QSize& size, const std::vector<CVelHotkeys::KeyText>& table);

} // namespace VelKeyTablePainter
