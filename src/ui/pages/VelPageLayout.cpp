/*
 * Gives a control its rectangle and queues, rather than forces, a repaint.
 */
#include "ui/pages/VelPageLayout.h"

#include <QWidget>

void VelPageLayout::Place(QWidget* control, int x, int y, int width, int height)
{
    if (!control)
        return;
    control->setGeometry(x, y, width, height);
    control->update();
}
