/*
 * Makes the one shared style and widens the click area of check boxes and radio buttons to the
 * whole control.
 */
#include "ui/kit/KsCheckBoxStyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOption>

#include "ui/kit/KsControlStyle.h"

KsCheckBoxStyle* KsCheckBoxStyle::Instance()
{
    static QPointer<KsCheckBoxStyle> instance;
    // The QPointer turns null when the application deletes the style, so a later call makes a new
    // one.
    if (!instance) {
        instance = new KsCheckBoxStyle;
        instance->setParent(qApp);
    }
    return instance;
}

KsCheckBoxStyle::KsCheckBoxStyle()
    : QProxyStyle(new KsControlStyle)
{
}

QRect KsCheckBoxStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    if (element == SE_CheckBoxClickRect || element == SE_RadioButtonClickRect)
        return option->rect;
    return QProxyStyle::subElementRect(element, option, widget);
}
