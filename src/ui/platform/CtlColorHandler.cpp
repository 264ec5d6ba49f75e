/*
 * Writes the colours a parent window chooses into the palettes of its direct children. The first
 * handler constructed installs one event filter on the application, which calls Apply when a
 * widget is polished or its enabled state changes. Apply finds the parent, classifies the child
 * with KindOf, asks OnCtlColor and passes the answer to ApplyAnswer. A property on the widget
 * remembers that it was coloured, so the colours can be withdrawn later.
 */
#include "ui/platform/CtlColorHandler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

// Marks a widget whose palette was set here, so that an unanswered widget with a palette of its
// own is not reset.
constexpr const char* kAnsweredProperty = "ctlColorAnswered";

// Watches every widget of the application for the moments a parent's answer
// must be (re)applied: first polish, and enable or disable (a disabled edit
// field asks as a static text).
class CtlColorFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Polish || type == QEvent::EnabledChange) && watched->isWidgetType())
            CtlColorHandler::Apply(static_cast<QWidget*>(watched));
        // False lets the event go on to the widget; the filter only observes.
        return false;
    }
};

void InstallFilter()
{
    // The application object owns the filter. The QPointer turns null when it is deleted, so a
    // handler made under a later application installs a new one.
    static QPointer<CtlColorFilter> filter;
    if (filter || !qApp)
        return;
    filter = new CtlColorFilter(qApp);
    qApp->installEventFilter(filter);
}

void ApplyAnswer(QWidget* widget, const CtlColorAnswer& answer)
{
    if (!answer.answered) {
        if (widget->property(kAnsweredProperty).toBool()) {
            widget->setProperty(kAnsweredProperty, false);
            widget->setPalette(QPalette());
        }
        return;
    }
    // A brush without a style still carries a colour, so hollow has to be turned into transparent
    // explicitly.
    QColor fill = answer.brush.style() == Qt::NoBrush ? QColor(Qt::transparent) : answer.brush.color();
    QPalette palette = widget->palette();
    // A check box or radio button takes the answer for its label only: its
    // box (base, tick and outline) keeps the look of a standard control,
    // which the label's background colour would make invisible.
    const bool labelOnly = qobject_cast<const QAbstractButton*>(widget) && !qobject_cast<const QPushButton*>(widget);
    if (labelOnly) {
        palette.setColor(QPalette::WindowText, answer.text);
        palette.setColor(QPalette::Window, fill);
    } else {
        // Without a colour group, setColor covers active, inactive and disabled alike, so a
        // disabled control shows the answered colour too.
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, answer.text);
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(role, fill);
    }
    widget->setProperty(kAnsweredProperty, true);
    widget->setPalette(palette);
}

bool IsReadOnlyOrDisabledEdit(const QWidget* child, bool& isEdit)
{
    if (auto* line = qobject_cast<const QLineEdit*>(child)) {
        isEdit = true;
        return line->isReadOnly() || !line->isEnabled();
    }
    if (auto* text = qobject_cast<const QPlainTextEdit*>(child)) {
        isEdit = true;
        return text->isReadOnly() || !text->isEnabled();
    }
    isEdit = false;
    return false;
}

}  // namespace

CtlColorHandler::CtlColorHandler()
{
    InstallFilter();
}

CtlColorKind CtlColorHandler::KindOf(const QWidget* child)
{
    bool isEdit = false;
    // When this returns false, isEdit still separates an editable field from a widget that is no
    // edit field.
    if (IsReadOnlyOrDisabledEdit(child, isEdit))
        return CtlColorKind::Static;
    if (isEdit)
        return CtlColorKind::Edit;
    if (qobject_cast<const QComboBox*>(child))
        return CtlColorKind::Edit;
    // Must come before the QAbstractButton test, which a push button would also pass.
    if (qobject_cast<const QPushButton*>(child))
        return CtlColorKind::Button;
    if (qobject_cast<const QAbstractButton*>(child) || qobject_cast<const QGroupBox*>(child)
        || qobject_cast<const QLabel*>(child))
        return CtlColorKind::Static;
    if (qobject_cast<const QListView*>(child))
        return CtlColorKind::ListBox;
    return CtlColorKind::Other;
}

void CtlColorHandler::Apply(QWidget* child)
{
    if (child->isWindow())
        return;
    // Only the immediate parent is asked; the cast also gives null when there is no parent.
    auto* handler = dynamic_cast<CtlColorHandler*>(child->parentWidget());
    if (!handler)
        return;
    ApplyAnswer(child, handler->OnCtlColor(child, KindOf(child)));
    // The drop-down list is not a direct child of the handler, so it is coloured through its combo
    // box, with a second question of kind ListBox.
    if (auto* combo = qobject_cast<QComboBox*>(child))
        ApplyAnswer(combo->view(), handler->OnCtlColor(child, CtlColorKind::ListBox));
}
