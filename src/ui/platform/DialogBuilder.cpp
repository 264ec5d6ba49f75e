#include "ui/platform/DialogBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeView>

#include "ui/platform/DialogItem.h"
#include "ui/platform/DialogPushButton.h"
#include "ui/platform/DialogTemplate.h"
#include "ui/platform/PlatformFont.h"
#include "ui/platform/WindowStyles.h"

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c)
{
    // The product is formed in 64 bits so that it cannot overflow. Integer division truncates, so
    // half the divisor is first added away from zero: 10 * 96 / 72 becomes (960 + 36) / 72 = 13. c
    // must be positive.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

QWidget* MakeStatic(const DialogControl& c, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(c.text), parent);
    // Keeps text that looks like markup from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    const std::uint32_t type = c.style & Ss::TypeMask;
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (type == Ss::Center)
        horizontal = Qt::AlignHCenter;
    else if (type == Ss::Right)
        horizontal = Qt::AlignRight;
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(type == Ss::Left || type == Ss::Center || type == Ss::Right);
    return label;
}

Qt::ScrollBarPolicy ScrollBar(std::uint32_t style, std::uint32_t bit)
{
    // The bar depends on the style bit alone, never on how much text there is.
    return (style & bit) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
}

QWidget* MakeEdit(const DialogControl& c, QWidget* parent)
{
    const QString text = QString::fromUtf8(c.text);
    if (c.style & Es::MultiLine) {
        auto* edit = new QPlainTextEdit(text, parent);
        edit->setReadOnly(c.style & Es::ReadOnly);
        edit->setFrameShape((c.style & Ws::Border) ? QFrame::StyledPanel : QFrame::NoFrame);
        edit->setVerticalScrollBarPolicy(ScrollBar(c.style, Ws::VScroll));
        edit->setHorizontalScrollBarPolicy(ScrollBar(c.style, Ws::HScroll));
        edit->setLineWrapMode((c.style & Es::AutoHScroll) ? QPlainTextEdit::NoWrap
                                                            : QPlainTextEdit::WidgetWidth);
        return edit;
    }
    auto* edit = new QLineEdit(text, parent);
    edit->setFrame(c.style & Ws::Border);
    edit->setReadOnly(c.style & Es::ReadOnly);
    if (c.style & Es::Password)
        edit->setEchoMode(QLineEdit::Password);
    // The validator limits what is typed, not text set by code, and accepts an empty field. The
    // edit field owns it.
    if (c.style & Es::Number)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QWidget* MakeButton(const DialogControl& c, QWidget* parent)
{
    const QString text = QString::fromUtf8(c.text);
    switch (c.style & Bs::TypeMask) {
    case Bs::CheckBox:
    case Bs::AutoCheckBox:
        return new QCheckBox(text, parent);
    case Bs::ThreeState:
    case Bs::AutoThreeState: {
        auto* box = new QCheckBox(text, parent);
        box->setTristate(true);
        return box;
    }
    case Bs::RadioButton:
    case Bs::AutoRadioButton:
        return new QRadioButton(text, parent);
    case Bs::GroupBox:
        return new QGroupBox(text, parent);
    // Takes the push button types and any type not listed above.
    default: {
        auto* button = new DialogPushButton(text, parent);
        button->setDefault((c.style & Bs::TypeMask) == Bs::DefPushButton);
        return button;
    }
    }
}

QWidget* MakeComboBox(const DialogControl& c, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable((c.style & Cbs::TypeMask) != Cbs::DropDownList);
    return combo;
}

QWidget* MakeListView(const DialogControl& c, QWidget* parent)
{
    auto* view = new DialogListView(parent);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode((c.style & Lvs::SingleSel) ? QAbstractItemView::SingleSelection
                                                      : QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFrameShape((c.style & Ws::Border) ? QFrame::StyledPanel : QFrame::NoFrame);
    return view;
}

QWidget* MakeControl(const DialogControl& c, QWidget* parent)
{
    const QString className = QString::fromLatin1(c.className);
    if (className == QLatin1String("Static"))
        return MakeStatic(c, parent);
    if (className == QLatin1String("Edit"))
        return MakeEdit(c, parent);
    if (className == QLatin1String("Button"))
        return MakeButton(c, parent);
    if (className == QLatin1String("ComboBox"))
        return MakeComboBox(c, parent);
    if (className == QLatin1String("SysListView32"))
        return MakeListView(c, parent);
    // An unknown class still gets a plain widget, so its id is recorded and can be found.
    return new QWidget(parent);
}

}  // namespace

bool DialogBuilder::Build(QWidget* window, const DialogTemplate* dialogTemplate)
{
    if (!dialogTemplate)
        return false;
    Build(window, *dialogTemplate);
    return true;
}

void DialogBuilder::Build(QWidget* window, const DialogTemplate& dialogTemplate)
{
    const QFont font = TemplateFont(dialogTemplate);
    const QSize base = BaseUnits(font);
    // Must precede the controls: they inherit this font, and the combo box's sizeHint below is
    // measured with it.
    window->setFont(font);
    window->resize(MapDialogRect(QRect(0, 0, dialogTemplate.cx, dialogTemplate.cy), base).size());
    if (dialogTemplate.style & Ws::Popup)
        window->setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    if (!(dialogTemplate.style & Ws::Visible))
        window->hide();

    // Creation order becomes the child order, which sets Qt's default tab order and the order in
    // which DialogItem searches.
    for (const DialogControl& c : dialogTemplate.controls) {
        QWidget* control = MakeControl(c, window);
        QRect rect = MapDialogRect(QRect(c.x, c.y, c.cx, c.cy), base);
        // The template height of a combo box may include its open list; the smaller of the two
        // heights is taken.
        if (qobject_cast<QComboBox*>(control))
            rect.setHeight(qMin(rect.height(), control->sizeHint().height()));
        control->setGeometry(rect);
        // Widgets that take no focus by nature, such as labels, keep that whatever their style
        // says.
        if (control->focusPolicy() != Qt::NoFocus)
            control->setFocusPolicy((c.style & Ws::TabStop) ? Qt::StrongFocus : Qt::ClickFocus);
        control->setEnabled(!(c.style & Ws::Disabled));
        // An explicitly hidden child stays hidden when the window is shown, while its siblings
        // appear with it.
        if (!(c.style & Ws::Visible))
            control->hide();
        DialogItem::Record(control, c.id, QString::fromLatin1(c.className), c.style);
    }
}

QFont DialogBuilder::TemplateFont(const DialogTemplate& dialogTemplate)
{
    // Points become pixels: 9 points give 9 * 96 / 72 = 12.
    return PlatformFont::Make(QString::fromUtf8(dialogTemplate.fontFace), MulDiv(dialogTemplate.pointSize, 96, 72),
                              false);
}

QSize DialogBuilder::BaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing the width of 52 letters by 26 gives twice the average; adding 1 before halving
    // rounds it. A width of 390 gives 15, then 16 / 2 = 8.
    return QSize((letters / 26 + 1) / 2, metrics.height());
}

QRect DialogBuilder::MapDialogRect(const QRect& dialogUnits, const QSize& baseUnits)
{
    // With base units of 7 by 15, a control of 50 by 14 units becomes 88 by 26 pixels (from 87.5
    // and 26.25). Position and size are rounded separately, so a right or bottom edge can be a
    // pixel off its own rounded value.
    return QRect(MulDiv(dialogUnits.x(), baseUnits.width(), 4), MulDiv(dialogUnits.y(), baseUnits.height(), 8),
                 MulDiv(dialogUnits.width(), baseUnits.width(), 4),
                 MulDiv(dialogUnits.height(), baseUnits.height(), 8));
}
