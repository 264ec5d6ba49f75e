#pragma once

#include <QList>
#include <QString>

#include <cstdint>

class QWidget;

// What a control built from a template carries: its id, its window class
// ("Static", "Edit", "Button", "ComboBox", "SysListView32") and its style
// bits. Stored on the widget itself, so any code holding the widget can
// read them, and windows find their controls by id.
class DialogItem {
public:
    DialogItem() = delete;

    static void Record(QWidget* control, int id, const QString& className, std::uint32_t style);

    // 0 when the widget carries no id.
    static int Id(const QWidget* control);
    static void SetId(QWidget* control, int id);
    // Empty when the widget was not built from a template.
    static QString ClassName(const QWidget* control);
    static std::uint32_t Style(const QWidget* control);
    static void SetStyle(QWidget* control, std::uint32_t style);

    // The direct child widgets of parent in child order (top-level windows
    // such as pop-ups excluded).
    static QList<QWidget*> Children(const QWidget* parent);
    // The first direct child of parent with that id, or null.
    static QWidget* Find(const QWidget* parent, int id);
    // The index-th (from 0) direct child of parent with id -1, or null.
    static QWidget* Label(const QWidget* parent, int index);
};
