#include "ui/kit/KsApplyPageStyle.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTreeView>
#include <QVariant>
#include <QWidget>

#include "ui/kit/KsButton.h"
#include "ui/kit/KsCheckBox.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsTheme.h"
#include "ui/platform/DialogItem.h"
#include "ui/platform/WindowStyles.h"

namespace {

// The page is depth 0, so widgets at depth 16 still get the font and their children are not
// visited.
constexpr int kMaxFontDepth = 16;
constexpr const char* kCheckBoxProperty = "KsCheckBox";

void GiveFont(QWidget* widget, const QFont& font, int depth)
{
    widget->setFont(font);
    widget->update();
    if (depth == kMaxFontDepth)
        return;
    for (QWidget* child : DialogItem::Children(widget))
        GiveFont(child, font, depth + 1);
}

bool IsClass(const QWidget* control, QLatin1String className)
{
    return DialogItem::ClassName(control).compare(className, Qt::CaseInsensitive) == 0;
}

std::uint32_t ButtonType(const QWidget* control)
{
    return DialogItem::Style(control) & Bs::TypeMask;
}

void WrapPushButtons(QWidget* page, QList<KsButton*>& buttons, int primaryId)
{
    for (QWidget* child : DialogItem::Children(page)) {
        if (!IsClass(child, QLatin1String("Button")))
            continue;
        const std::uint32_t type = ButtonType(child);
        auto* button = qobject_cast<QPushButton*>(child);
        if ((type != Bs::PushButton && type != Bs::DefPushButton) || !button)
            continue;
        // A button wrapped earlier gets its existing wrapper back, and the primary argument is
        // then ignored.
        KsButton* wrapper = KsButton::Attach(button, DialogItem::Id(child) == primaryId);
        DialogItem::SetStyle(child, DialogItem::Style(child) | Bs::OwnerDraw);
        child->update();
        // The list is added to, not cleared. Each wrapper is a QObject child of its button and
        // dies with it, so the pointers must not outlive the buttons.
        buttons.append(wrapper);
    }
}

void WrapCheckBoxes(QWidget* page)
{
    for (QWidget* child : DialogItem::Children(page)) {
        if (!IsClass(child, QLatin1String("Button")))
            continue;
        const std::uint32_t type = ButtonType(child);
        const bool radio = type == Bs::RadioButton || type == Bs::AutoRadioButton;
        const bool check = type == Bs::CheckBox || type == Bs::AutoCheckBox || type == Bs::ThreeState
            || type == Bs::AutoThreeState;
        auto* control = qobject_cast<QAbstractButton*>(child);
        // The property marks controls already wrapped; it is set last and makes a later run skip
        // them.
        if ((!radio && !check) || !control || child->property(kCheckBoxProperty).isValid())
            continue;
        KsCheckBox::Attach(control, radio);
        DialogItem::SetStyle(child, DialogItem::Style(child) | Ws::TabStop);
        child->setFocusPolicy(Qt::StrongFocus);
        child->update();
        child->setProperty(kCheckBoxProperty, 1);
    }
}

void WrapGrids(QWidget* page)
{
    for (QWidget* child : DialogItem::Children(page)) {
        auto* view = qobject_cast<QTreeView*>(child);
        if (!IsClass(child, QLatin1String("SysListView32")) || !view || KsGridCtrl::FromWindow(view))
            continue;
        KsGridCtrl::Attach(view)->Setup(QStringLiteral("无记录"));
    }
}

}  // namespace

void KsApplyPageStyle(QWidget* page, QList<KsButton*>& buttons, int primaryId)
{
    if (!page)
        return;
    // Setting the font explicitly also makes KsButton::Paint draw with it instead of its fallback
    // font.
    GiveFont(page, KsTheme::Font(13, false), 0);
    WrapPushButtons(page, buttons, primaryId);
    WrapCheckBoxes(page);
    WrapGrids(page);
}
