#pragma once

#include <QRect>

#include "ui/pages/VelQuoteSummary.h"

class QPainter;

namespace VelQuoteSummaryPainter {

// The height the summary needs: its name line, its price line and a line
// for each two fields.
int Height(const VelQuoteSummary& summary);

// Paints the page background over rect, then the name in Text (bold) with
// the code in TextSecondary after it, the last price in a large face with
// the change and change % to its right, and the field lines: labels in
// TextSecondary, values in Text. The price, the change and each value that
// moved take the rising or falling colour while a colour scheme is chosen.
void Paint(QPainter& painter, const QRect& rect, const VelQuoteSummary& summary);

} // namespace VelQuoteSummaryPainter
