#pragma once

#include <QList>

class KsButton;
class QWidget;

// Styles a page's controls, in this order: the shared 13-pixel font for the
// page and its descendants down to depth 16; every direct-child push button
// (type 0 or 1) becomes a KsButton (primary when its id is primaryId) and is
// appended to buttons; every direct-child check box and radio button becomes
// a KsCheckBox and carries the property "KsCheckBox"; every direct-child list
// view becomes a KsGridCtrl with the empty text "无记录". Running it again
// wraps nothing twice. A null page does nothing.
void KsApplyPageStyle(QWidget* page, QList<KsButton*>& buttons, int primaryId);
