/*
 * Draws a status bar with an elided message on the left, a fixed band of text on the right and
 * optionally a child widget between them. Setters store a text and repaint only when it differs.
 * Placing the child records its rectangle, whose width painting then takes off the message's room.
 * The static setters reach the bar most recently created through a shared pointer, which its
 * destructor clears.
 */
#include "ui/kit/KsStatusBar.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "ui/kit/KsTheme.h"
#include "ui/platform/DialogItem.h"

namespace {
KsStatusBar* g_current = nullptr;
constexpr int kRightWidth = 150;
constexpr int kMargin = 12;
// The least the message keeps beside a middle child: forty characters.
constexpr int kMessageMinWidth = 480;
}

KsStatusBar::KsStatusBar()
    : m_messageFont(KsTheme::MakeFont(12, false)), m_rightFont(KsTheme::MakeFont(12, true))
{
    // The paint covers the whole bar, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

KsStatusBar::~KsStatusBar()
{
    // A later Create may have made another bar current, and destroying this one must not clear
    // that.
    if (g_current == this)
        g_current = nullptr;
}

bool KsStatusBar::Create(QWidget* parent, const QRect& rect, int id)
{
    if (!parent)
        return false;
    setParent(parent);
    setGeometry(rect);
    setCursor(Qt::ArrowCursor);
    DialogItem::SetId(this, id);
    // setParent hides a widget, so it has to be shown again explicitly.
    show();
    g_current = this;
    return true;
}

void KsStatusBar::SetMessage(const QString& text)
{
    if (text == m_message)
        return;
    m_message = text;
    update();
}

void KsStatusBar::SetRightText(const QString& text)
{
    if (text == m_rightText)
        return;
    m_rightText = text;
    // The clock changes every second; only its band needs painting.
    update(width() - kRightWidth, 0, kRightWidth, height());
}

const QString& KsStatusBar::Message() const
{
    return m_message;
}

const QString& KsStatusBar::RightText() const
{
    return m_rightText;
}

void KsStatusBar::SetMiddle(QWidget* child)
{
    // The geometry set by PlaceMiddle is in this bar's coordinates, so the widget needs to be a
    // child of the bar.
    m_middle = child;
    PlaceMiddle();
}

QRect KsStatusBar::MiddleRect() const
{
    return m_middleRect;
}

void KsStatusBar::PlaceMiddle()
{
    if (!m_middle)
        return;
    const int w = m_middle->sizeHint().width();
    const int right = width() - kRightWidth;
    // The top row is the bar's rule, which the child leaves showing.
    const bool fits = right - kMargin - w >= kMessageMinWidth;
    // For a child 200 wide, a 1000-pixel bar leaves the message 850 - 12 - 200 = 638, so the child
    // sits at x 650. At 800 pixels only 438 would remain, so the child is hidden and the empty
    // rectangle gives its width back to the message.
    m_middleRect = fits ? QRect(right - w, 1, w, height() - 1) : QRect();
    m_middle->setGeometry(m_middleRect);
    m_middle->setVisible(fits);
    // The message's room may have changed, so its eliding has to be redone.
    update();
}

void KsStatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceMiddle();
}

KsStatusBar* KsStatusBar::Current()
{
    return g_current;
}

void KsStatusBar::SetCurrentMessage(const QString& text)
{
    // Before a bar is created, or after the current one is destroyed, the text is dropped.
    if (g_current)
        g_current->SetMessage(text);
}

void KsStatusBar::SetCurrentRightText(const QString& text)
{
    if (g_current)
        g_current->SetRightText(text);
}

void KsStatusBar::Paint(QPainter& painter, const QRect& rect, const QString& message, const QString& rightText,
                        const QFont& messageFont, const QFont& rightFont, int middleWidth)
{
    const KsPalette& palette = KsTheme::Palette();
    const int w = rect.width();
    const int h = rect.height();
    painter.save();
    // Everything below is drawn relative to rect's corner; save and restore keep the shift, font
    // and pen from leaking into the caller's painter.
    painter.translate(rect.topLeft());
    painter.fillRect(0, 0, w, h, palette.StatusBackground);
    painter.fillRect(0, 0, w, 1, palette.Border);

    // This is the same sum PlaceMiddle tests against the minimum, so the two must change together.
    const QRect messageRect(kMargin, 0, w - kRightWidth - kMargin - middleWidth, h);
    painter.setFont(messageFont);
    painter.setPen(palette.StatusText);
    const QString shown = QFontMetrics(messageFont).elidedText(message, Qt::ElideRight, messageRect.width());
    painter.drawText(messageRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);

    const QRect rightRect(w - kRightWidth, 0, kRightWidth - kMargin, h);
    painter.setFont(rightFont);
    painter.setPen(palette.StatusRightText);
    painter.drawText(rightRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, rightText);
    painter.restore();
}

void KsStatusBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // A paint of the clock's band alone is clipped to it, so the message
    // (whose eliding measures the whole text) would not show anyway.
    const bool messageShows = event->rect().left() < width() - kRightWidth;
    // In a 1000-pixel bar the clock's update starts at x 850, which is not below 850, so the
    // message goes in empty.
    Paint(painter, rect(), messageShows ? m_message : QString(), m_rightText, m_messageFont, m_rightFont,
          m_middleRect.width());
}
