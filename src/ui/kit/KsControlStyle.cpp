#include "ui/kit/KsControlStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QStyleOption>

#include "ui/kit/KsTheme.h"

namespace {

// Fusion's corner radius of edit fields and combo boxes; a check box's box
// and a multi-line field are square.
constexpr qreal kFieldRadius = 2.0;

bool HasFocus(const QStyleOption* option)
{
    return option->state & QStyle::State_HasFocus;
}

// A check box shows Fusion's focus outline only after the focus came by
// keyboard, as Fusion itself decides.
bool HasKeyboardFocus(const QStyleOption* option)
{
    return HasFocus(option) && (option->state & QStyle::State_KeyboardFocusChange);
}

// A 1-pixel outline along the inside edge of rect, over the one the base
// style drew there.
void StrokeOutline(QPainter* painter, const QRect& rect, qreal radius, const QColor& colour)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, radius > 0);
    painter->setPen(QPen(colour, 1));
    painter->setBrush(Qt::NoBrush);
    const QRectF edge = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (radius > 0)
        painter->drawRoundedRect(edge, radius, radius);
    else
        painter->drawRect(edge);
    painter->restore();
}

// The outline of a field: the theme's accent while it has the focus, over
// the frame Fusion draws in a darker shade of it.
QColor OutlineColour(const QStyleOption* option)
{
    return HasFocus(option) ? KsTheme::Palette().Accent : KsTheme::Palette().TextSecondary;
}

}  // namespace

KsControlStyle::KsControlStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void KsControlStyle::ApplyToApplication()
{
    QApplication::setStyle(new KsControlStyle);
    KsTheme::ApplyHighlight();
}

void KsControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    switch (element) {
    case PE_FrameLineEdit:
        if (HasFocus(option))
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        StrokeOutline(painter, option->rect, kFieldRadius, OutlineColour(option));
        return;
    case PE_Frame:
        if (!qobject_cast<const QPlainTextEdit*>(widget))
            break;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        StrokeOutline(painter, option->rect, 0, KsTheme::Palette().TextSecondary);
        return;
    case PE_IndicatorCheckBox:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (!HasKeyboardFocus(option))
            StrokeOutline(painter, option->rect, 0, KsTheme::Palette().TextSecondary);
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void KsControlStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox)
        StrokeOutline(painter, option->rect, kFieldRadius, OutlineColour(option));
}
