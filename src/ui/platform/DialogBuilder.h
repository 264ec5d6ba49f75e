#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

struct DialogTemplate;
class QTreeView;
class QWidget;

// The widget a "SysListView32" control becomes: a QTreeView in report form
// (no model yet, no tree decoration). KsGridCtrl attaches to it and gives
// it the model of its page's records.
using DialogListView = QTreeView;

// Creates the controls of a dialog template on a window, in template order.
//
// Each control is made from its window class and style:
//   "Static"        QLabel, plain text, word-wrapped from the top left
//                   (Ss::LeftNoWordWrap: one line)
//   "Edit"          QLineEdit; Es::Password masks, Es::Number takes digits
//                   only, Es::ReadOnly; with Es::MultiLine a QPlainTextEdit,
//                   scroll bars from Ws::VScroll / Ws::HScroll, no wrapping
//                   with Es::AutoHScroll
//   "Button"        by type: DialogPushButton (push, default push,
//                   owner-draw), QCheckBox (check box, three-state),
//                   QRadioButton, QGroupBox
//   "ComboBox"      QComboBox, editable unless Cbs::DropDownList; the
//                   template height includes the dropped-down list, the
//                   widget gets the closed height of its font
//   "SysListView32" DialogListView
// A control's rectangle is converted from dialog units with the base units
// of the template font; its id, class and style are recorded (DialogItem).
// Ws::TabStop gives keyboard focus by Tab, otherwise focus by click only;
// Ws::Disabled disables, a control without Ws::Visible starts hidden.
//
// The window gets the template font, its size in pixels and, for a popup,
// the caption as title. A template without Ws::Visible leaves it hidden.
class DialogBuilder {
public:
    DialogBuilder() = delete;

    // False (and nothing built) for a null template, the answer of a
    // template lookup for an unknown id.
    static bool Build(QWidget* window, const DialogTemplate* dialogTemplate);
    static void Build(QWidget* window, const DialogTemplate& dialogTemplate);

    // The template's face at its point size, at 96 pixels per inch.
    static QFont TemplateFont(const DialogTemplate& dialogTemplate);
    // Dialog base units of a font: width = average width of the 52 ASCII
    // letters, rounded; height = the font's height.
    static QSize BaseUnits(const QFont& font);
    // x and widths * baseX / 4, y and heights * baseY / 8, rounded to nearest.
    static QRect MapDialogRect(const QRect& dialogUnits, const QSize& baseUnits);
};
