/*
 * Gives pages their common behaviour: controls built from a template, a shared font, a background
 * fill and colour answers for child controls. Colours and brushes are asked of KsTheme at each
 * call, so the only state kept here is whether the build succeeded.
 */
#include "ui/kit/KsPageBase.h"

#include <QPainter>

#include "ui/kit/KsTheme.h"
#include "ui/platform/DialogBuilder.h"

KsPageBase::KsPageBase(QWidget* parent, const DialogTemplate* dialogTemplate)
    : QWidget(parent), m_built(DialogBuilder::Build(this, dialogTemplate))
{
    // The paint covers the whole page, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!m_built)
        hide();
}

bool KsPageBase::IsBuilt() const
{
    return m_built;
}

bool KsPageBase::OnInitDialog()
{
    setFont(KsTheme::Font(13, false));
    update();
    return true;
}

// Does nothing here, so a page overrides it only when it has work to do.
void KsPageBase::OnPageActivated()
{
}

void KsPageBase::OnTick()
{
}

CtlColorAnswer KsPageBase::OnCtlColor(QWidget*, CtlColorKind kind)
{
    const KsPalette& palette = KsTheme::Palette();
    switch (kind) {
    case CtlColorKind::Edit:
    case CtlColorKind::ListBox:
        // EditBrush and PageBrush are shared brushes that KsTheme::SetDark drops, so the answers
        // must be applied again after a theme switch, as KsTheme::RedrawTree does.
        return CtlColorAnswer::Opaque(palette.EditText, palette.EditBackground, KsTheme::EditBrush());
    case CtlColorKind::Button:
        return CtlColorAnswer::Opaque(palette.Text, palette.Background, KsTheme::PageBrush());
    case CtlColorKind::Static:
        return CtlColorAnswer::Transparent(palette.Text, KsTheme::PageBrush());
    case CtlColorKind::Other:
        break;
    }
    return CtlColorAnswer::Default();
}

void KsPageBase::PaintBackground(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, KsTheme::Palette().Background);
}

void KsPageBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintBackground(painter, rect());
}
