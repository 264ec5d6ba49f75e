#pragma once

#include <QBrush>
#include <QColor>

class QWidget;

// How a child control asks its parent for colours.
enum class CtlColorKind {
    Edit,     // editable edit fields, and the field of a combo box
    ListBox,  // list boxes, and the list of a combo box
    Button,   // push buttons
    Static,   // labels, check boxes, radio buttons, group boxes, and
              // read-only or disabled edit fields
    Other,    // everything else (list views, kit windows)
};

// A parent's answer: text colour, text background or transparent, and the
// brush the control fills itself with (Qt::NoBrush = hollow). Not answered
// means the platform default.
struct CtlColorAnswer {
    bool answered = false;
    QColor text;
    QColor background;
    bool transparent = false;
    QBrush brush;

    static CtlColorAnswer Default() { return {}; }
    static CtlColorAnswer Opaque(const QColor& text, const QColor& background, const QBrush& brush)
    {
        return {true, text, background, false, brush};
    }
    static CtlColorAnswer Transparent(const QColor& text, const QBrush& brush)
    {
        return {true, text, QColor(), true, brush};
    }
};

// Implemented by the windows that colour their children (page base, login
// dialog, main window, card panel). The answer for a direct child is put
// into the child's palette when the child is polished, when it is enabled or
// disabled, and again by KsTheme::RedrawTree; nothing is copied anywhere
// else, so answers that read the palette follow a theme switch.
class CtlColorHandler {
public:
    CtlColorHandler();
    virtual ~CtlColorHandler() = default;

    virtual CtlColorAnswer OnCtlColor(QWidget* child, CtlColorKind kind) = 0;

    // How child asks, from its widget type and state.
    static CtlColorKind KindOf(const QWidget* child);
    // Asks child's parent (when it is a handler) and applies the answer; a
    // child answered before and not now gets its default palette back.
    static void Apply(QWidget* child);
};
