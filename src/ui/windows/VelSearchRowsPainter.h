#pragma once

#include "api/SecurityDirectory.h"

#include <QRect>

#include <vector>

class QPainter;

// The rows of the search window: code, name and type of each match, the
// selected one highlighted, in the colours of the current theme.
namespace VelSearchRowsPainter {

inline constexpr int kRowHeight = 24;

void Paint(QPainter& painter, const QRect& area, const std::vector<SecurityDirectory::Item>& rows, int selected);

// "股票", "基金", "指数"; a code offered as typed reads "代码".
QString TypeText(const std::string& type);

} // namespace VelSearchRowsPainter
