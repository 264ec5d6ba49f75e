#include "ui/kit/KsCheckBox.h"

#include "ui/kit/KsCheckBoxPainter.h"
#include "ui/kit/KsCheckBoxStyle.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QPainter>

KsCheckBox* KsCheckBox::Attach(QAbstractButton* control, bool radio)
{
    if (control == nullptr)
        return nullptr;
    if (KsCheckBox* existing = FromWidget(control))
        return existing;
    return new KsCheckBox(control, radio);
}

KsCheckBox* KsCheckBox::FromWidget(const QAbstractButton* control)
{
    if (control == nullptr)
        return nullptr;
    return control->findChild<KsCheckBox*>(QString(), Qt::FindDirectChildrenOnly);
}

KsCheckBox::KsCheckBox(QAbstractButton* control, bool radio)
    : QObject(control), m_control(control), m_radio(radio)
{
    // The paint covers the whole control, so nothing is erased beneath it;
    // the box and label stand where the kit draws them, so the whole
    // control takes the clicks.
    m_control->setAttribute(Qt::WA_OpaquePaintEvent);
    m_control->setStyle(KsCheckBoxStyle::Instance());
    m_control->installEventFilter(this);
    m_control->update();
}

QAbstractButton* KsCheckBox::Control() const
{
    return m_control;
}

bool KsCheckBox::IsRadio() const
{
    return m_radio;
}

bool KsCheckBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control || event->type() != QEvent::Paint)
        return false;
    Paint();
    return true;
}

void KsCheckBox::Paint()
{
    KsCheckBoxState state;
    state.radio = m_radio;
    state.disabled = !m_control->isEnabled();
    // A three-state box reports "checked" for its indeterminate state too;
    // only the fully checked state shows a tick.
    const auto* box = qobject_cast<const QCheckBox*>(m_control);
    state.checked = box != nullptr ? box->checkState() == Qt::Checked : m_control->isChecked();

    QPainter painter(m_control);
    KsCheckBoxPainter::Paint(painter, m_control->rect(), state, m_control->text(), m_control->font());
}
