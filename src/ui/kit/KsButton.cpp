#include "ui/kit/KsButton.h"

#include "ui/kit/KsButtonPainter.h"
#include "ui/kit/KsPageBase.h"
#include "ui/kit/KsTheme.h"

#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// Buttons on the program's dialogs (the login dialog, the main window and
// the pages, which are dialogs of their own) sit on Background; buttons
// inside any other window sit on Surface.
bool StandsOnDialog(const QWidget* button)
{
    const QWidget* parent = button->parentWidget();
    return parent == nullptr || qobject_cast<const QDialog*>(parent) != nullptr
        || qobject_cast<const KsPageBase*>(parent) != nullptr;
}

}

KsButton* KsButton::Attach(QPushButton* button, bool primary)
{
    if (button == nullptr)
        return nullptr;
    if (KsButton* existing = FromWidget(button))
        return existing;
    return new KsButton(button, primary);
}

KsButton* KsButton::FromWidget(const QPushButton* button)
{
    if (button == nullptr)
        return nullptr;
    return button->findChild<KsButton*>(QString(), Qt::FindDirectChildrenOnly);
}

KsButton::KsButton(QPushButton* button, bool primary)
    : QObject(button), m_button(button), m_primary(primary)
{
    // Hover follows every pointer move; the paint covers the whole button,
    // so nothing is erased beneath it first.
    m_button->setMouseTracking(true);
    m_button->setAttribute(Qt::WA_OpaquePaintEvent);
    m_button->installEventFilter(this);
    m_button->update();
}

QPushButton* KsButton::Button() const
{
    return m_button;
}

bool KsButton::IsPrimary() const
{
    return m_primary;
}

void KsButton::SetPrimary(bool primary)
{
    if (primary == m_primary)
        return;
    m_primary = primary;
    m_button->update();
}

void KsButton::SetTrend(KsRiseFall::Trend trend)
{
    if (trend == m_trend)
        return;
    m_trend = trend;
    m_button->update();
}

bool KsButton::IsHovered() const
{
    return m_hovered;
}

void KsButton::SetHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_button->update();
}

bool KsButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_button)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        Paint();
        return true;
    case QEvent::MouseMove:
        SetHovered(true);
        break;
    case QEvent::Leave:
        SetHovered(false);
        break;
    default:
        break;
    }
    return false;
}

void KsButton::Paint()
{
    KsButtonState state;
    state.primary = m_primary;
    state.hovered = m_hovered;
    state.pressed = m_button->isDown();
    state.disabled = !m_button->isEnabled();
    state.onDialog = StandsOnDialog(m_button);
    state.trend = m_trend;

    // A font set on the button (or handed down to it) is its own; the
    // widget default is not.
    const QFont& font = m_button->testAttribute(Qt::WA_SetFont) ? m_button->font() : KsTheme::Font(13, false);
    QPainter painter(m_button);
    KsButtonPainter::Paint(painter, m_button->rect(), state, m_button->text(), font);
}
