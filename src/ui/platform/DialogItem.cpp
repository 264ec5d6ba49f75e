/*
 * Keeps a control's template data in dynamic properties of the widget and finds controls by
 * walking a parent's direct children. Find and Label both go through Children, so they share its
 * order and its exclusion of top-level windows.
 */
#include "ui/platform/DialogItem.h"

#include <QVariant>
#include <QWidget>

namespace {
// Setters and getters share these names. Reading a property that was never set gives an invalid
// QVariant, which converts to 0 or an empty string.
constexpr const char* kIdProperty = "dialogItemId";
constexpr const char* kClassProperty = "dialogItemClass";
constexpr const char* kStyleProperty = "dialogItemStyle";
}

void DialogItem::Record(QWidget* control, int id, const QString& className, std::uint32_t style)
{
    SetId(control, id);
    control->setProperty(kClassProperty, className);
    SetStyle(control, style);
}

int DialogItem::Id(const QWidget* control)
{
    return control->property(kIdProperty).toInt();
}

void DialogItem::SetId(QWidget* control, int id)
{
    control->setProperty(kIdProperty, id);
}

QString DialogItem::ClassName(const QWidget* control)
{
    return control->property(kClassProperty).toString();
}

std::uint32_t DialogItem::Style(const QWidget* control)
{
    return control->property(kStyleProperty).toUInt();
}

void DialogItem::SetStyle(QWidget* control, std::uint32_t style)
{
    control->setProperty(kStyleProperty, style);
}

QList<QWidget*> DialogItem::Children(const QWidget* parent)
{
    QList<QWidget*> result;
    for (QObject* object : parent->children()) {
        if (!object->isWidgetType())
            continue;
        auto* widget = static_cast<QWidget*>(object);
        if (!widget->isWindow())
            result.append(widget);
    }
    return result;
}

QWidget* DialogItem::Find(const QWidget* parent, int id)
{
    for (QWidget* child : Children(parent)) {
        // A child without a recorded id reads as 0, so searching for 0 returns the first such
        // child.
        if (Id(child) == id)
            return child;
    }
    return nullptr;
}

QWidget* DialogItem::Label(const QWidget* parent, int index)
{
    int seen = 0;
    for (QWidget* child : Children(parent)) {
        // The counter advances only on id -1: with ids -1, 5, -1, index 1 is the third child.
        if (Id(child) == -1 && seen++ == index)
            return child;
    }
    return nullptr;
}
