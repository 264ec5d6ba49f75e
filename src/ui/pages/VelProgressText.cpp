/*
 * Sets a text and then repaints its widget synchronously; in the other order the repaint would
 * still draw the old text.
 */
#include "ui/pages/VelProgressText.h"

#include <QLabel>

#include "ui/kit/KsStatusBar.h"

namespace {

void PaintNow(QWidget* widget)
{
    if (widget)
        widget->repaint();
}

} // namespace

void VelProgressText::InStatusBar(const QString& text)
{
    KsStatusBar::SetCurrentMessage(text);
    PaintNow(KsStatusBar::Current());
}

void VelProgressText::InLine(QLabel* line, const QString& text)
{
    if (!line)
        return;
    line->setText(text);
    PaintNow(line);
}
