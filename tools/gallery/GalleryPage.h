#pragma once

#include <QList>
#include <QStringList>

#include "ui/kit/KsGridTable.h"
#include "ui/kit/KsPageBase.h"

class KsButton;

// A page like the terminal's own: controls built from a dialog template and
// styled by KsApplyPageStyle, then put into every state a kit control can
// show: buttons normal, hovered, pressed and disabled in both styles; check
// boxes unchecked, checked, indeterminate and disabled; radio buttons; a
// grid with rows and a selection, and an empty grid with its hint; the
// segmented switch with either segment on.
class GalleryPage final : public KsPageBase {
    Q_OBJECT
public:
    explicit GalleryPage(QWidget* parent);

    bool OnInitDialog() override;

private:
    void SetStates();
    void FillGrids();
    void AddSwitches();

    QList<KsButton*> m_buttons;
    // The rows of the full grid and of the empty one.
    KsGridTable<QStringList> m_quotes;
    KsGridTable<QStringList> m_orders;
};
