#include "ui/requests/VelInputBlock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace {

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

bool IsEscapeKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease &&
        event->type() != QEvent::ShortcutOverride)
        return false;
    return static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

} // namespace

VelInputBlock::VelInputBlock(QWidget* page, Escape escape) : QObject(page), m_page(page), m_escape(escape)
{
    setObjectName(QStringLiteral("VelInputBlock"));
    m_cover = new QWidget(page);
    m_cover->setAttribute(Qt::WA_NoSystemBackground);
    m_cover->setCursor(Qt::BusyCursor);
    m_cover->setGeometry(page->rect());
    m_cover->show();
    m_cover->raise();
    page->installEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
}

VelInputBlock::~VelInputBlock()
{
    delete m_cover;
}

bool VelInputBlock::IsBlocked(const QWidget* page)
{
    return page && page->findChild<VelInputBlock*>(QStringLiteral("VelInputBlock"), Qt::FindDirectChildrenOnly);
}

bool VelInputBlock::Covers(const QObject* watched) const
{
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && (widget == m_page || m_page->isAncestorOf(widget));
}

bool VelInputBlock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_page && event->type() == QEvent::Resize && m_cover)
        m_cover->setGeometry(m_page->rect());
    if (!IsInput(event->type()) || !Covers(watched))
        return false;
    if (m_escape == Escape::Works && IsEscapeKey(event))
        return false;
    return true;
}
