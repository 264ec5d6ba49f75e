/*
 * Builds a page's controls from a template, keeps them placed by their layout rules and paints the
 * themed background behind them. The constructor pairs children with the template's rules, and
 * SetLayoutRule adds to or changes the same list. Each resize runs through that list and sets the
 * geometry again. Colours are read from the current theme at each request, so the page stores
 * none.
 */
#include "ui/kit/KsPageBase.h"

#include <QPainter>

#include "ui/kit/KsTheme.h"
#include "ui/platform/DialogBuilder.h"
#include "ui/platform/DialogTemplate.h"

KsPageBase::KsPageBase(QWidget* parent, const DialogTemplate* dialogTemplate)
    : QWidget(parent), m_built(DialogBuilder::Build(this, dialogTemplate))
{
    // The paint covers the whole page, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Returning here keeps a null template from being read below. The reference size stays empty,
    // so later resizes place nothing.
    if (!m_built) {
        hide();
        return;
    }
    m_reference = QSize(dialogTemplate->layoutWidth, dialogTemplate->layoutHeight);
    // The builder made the children in template order, so the n-th child
    // is the n-th control of the template.
    const QList<QWidget*> children = DialogItem::Children(this);
    // The pairing is by index alone, so it has to run before a derived page adds widgets of its
    // own; the shorter list ends it.
    for (qsizetype i = 0; i < children.size() && i < qsizetype(dialogTemplate->controls.size()); ++i) {
        const LayoutRule& rule = dialogTemplate->controls[i].layout;
        if (rule.Places())
            m_placed.push_back({children[i], rule});
    }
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

void KsPageBase::SetLayoutRule(QWidget* control, const LayoutRule& rule)
{
    if (!control || !rule.Places())
        return;
    // The rule is only stored here; the control moves at the next LayOutControls.
    for (Placed& placed : m_placed) {
        if (placed.control == control) {
            placed.rule = rule;
            return;
        }
    }
    m_placed.push_back({control, rule});
}

void KsPageBase::LayOutControls()
{
    if (m_reference.isEmpty())
        return;
    for (const Placed& placed : m_placed) {
        // The QPointer becomes null when its control is destroyed, so a stale entry is skipped.
        if (!placed.control)
            continue;
        // A rule without a positive cy takes its height from the control's size hint, asked anew
        // at each layout.
        const int ownHeight = placed.rule.cy > 0 ? 0 : placed.control->sizeHint().height();
        placed.control->setGeometry(placed.rule.Place(m_reference, size(), ownHeight));
        placed.control->update();
    }
}

void KsPageBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOutControls();
}

void KsPageBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintBackground(painter, rect());
}
