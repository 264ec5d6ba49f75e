/*
 * Stacks titled cards in a column and paints them with a footer line. SetSections copies the cards
 * and has Layout turn their weights into body rectangles, which are kept in m_bodies; a resize
 * computes them again, and painting only reads them. Layout and Paint are static and work from
 * their arguments alone, so the bodies given to Paint must come from the same sections and size.
 */
#include "ui/kit/KsCardPanel.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/kit/KsTheme.h"
#include "ui/platform/DialogItem.h"

namespace {

constexpr int kMargin = 12;
constexpr int kTitleBand = 28;
constexpr int kCardSpacing = 38;  // title band plus 10 pixels between cards
constexpr int kMinBody = 40;

// Keeps each weight at 1 or more, so the sum that Layout divides by can't be zero.
int EffectiveWeight(const KsCardSection& section)
{
    return section.weight <= 0 ? 1 : section.weight;
}

// Windows' rectangle (left, top, right, bottom), right and bottom outside.
QRect Edges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace

KsCardPanel::KsCardPanel()
    : m_titleFont(KsTheme::MakeFont(14, true)),
      m_hintFont(KsTheme::MakeFont(12, false)),
      m_footerFont(KsTheme::MakeFont(12, false))
{
    // The paint covers the whole panel, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool KsCardPanel::Create(QWidget* parent, const QRect& rect, int id)
{
    if (!parent)
        return false;
    // Qt hides a widget when its parent changes, so show() has to come after this.
    setParent(parent);
    setGeometry(rect);
    setCursor(Qt::ArrowCursor);
    DialogItem::SetId(this, id);
    show();
    return true;
}

void KsCardPanel::SetSections(const KsCardSection* sections, int count)
{
    if (!sections || count <= 0) {
        m_count = 0;
        return;
    }
    m_count = qMin(count, MaxSections);
    for (int i = 0; i < m_count; ++i)
        m_sections[i] = sections[i];
    m_bodies = Layout(size(), m_sections.data(), m_count);
    update();
}

void KsCardPanel::SetFooter(const QString& text)
{
    m_footer = text;
    update();
}

int KsCardPanel::SectionCount() const
{
    return m_count;
}

const KsCardSection& KsCardPanel::Section(int index) const
{
    // The check is against the array, not m_count: at() throws for an index outside 0 to 5, while
    // one from m_count to 5 gives a slot that is not in use.
    return m_sections.at(index);
}

const QString& KsCardPanel::Footer() const
{
    return m_footer;
}

QRect KsCardPanel::BodyRect(int index) const
{
    return index >= 0 && index < MaxSections ? m_bodies[index] : QRect();
}

CtlColorAnswer KsCardPanel::OnCtlColor(QWidget*, CtlColorKind kind)
{
    const KsPalette& palette = KsTheme::Palette();
    // Labels get no background of their own, so the card painted by the panel shows behind their
    // text.
    if (kind == CtlColorKind::Static)
        return CtlColorAnswer::Transparent(palette.TextSecondary, QBrush(Qt::NoBrush));
    if (kind == CtlColorKind::Edit)
        return CtlColorAnswer::Opaque(palette.EditText, palette.EditBackground, KsTheme::EditBrush());
    return CtlColorAnswer::Default();
}

KsCardPanel::Bodies KsCardPanel::Layout(const QSize& size, const KsCardSection* sections, int count)
{
    Bodies bodies{};
    if (!sections || count <= 0)
        return bodies;
    const int n = qMin(count, MaxSections);
    int sum = 0;
    for (int i = 0; i < n; ++i)
        sum += EffectiveWeight(sections[i]);
    // For a height of 400 and weights 1 and 2 this is 400 - 76 - 14 = 310. The bodies become 103
    // and 206 high, running from 40 to 143 and from 181 to 387.
    const int avail = size.height() - kCardSpacing * n - 14;
    int y = kMargin;
    for (int i = 0; i < n; ++i) {
        // Multiplies before dividing, as weight / sum alone would round down to 0 in integers. In
        // a short panel avail may even be negative; the bodies then stay 40 high and the column
        // can run past the bottom edge.
        const int h = qMax(kMinBody, EffectiveWeight(sections[i]) * avail / sum);
        bodies[i] = Edges(kMargin, y + kTitleBand, size.width() - kMargin, y + kTitleBand + h);
        y += h + kCardSpacing;
    }
    return bodies;
}

void KsCardPanel::Paint(QPainter& painter, const QRect& rect, const KsCardSection* sections, int count,
                        const Bodies& bodies, const QString& footer, const Fonts& fonts)
{
    const KsPalette& palette = KsTheme::Palette();
    const int w = rect.width();
    const int h = rect.height();
    painter.save();
    // The bodies are relative to the panel's corner, so the origin moves there; restore() at the
    // end puts it back.
    painter.translate(rect.topLeft());
    painter.fillRect(0, 0, w, h, palette.Background);

    const int n = qBound(0, count, MaxSections);
    for (int i = 0; i < n; ++i) {
        const QRect& body = bodies[i];
        const int l = body.left();
        const int t = body.top();
        // Left plus width, because QRect::right() is one pixel less than the outside edge used
        // here.
        const int r = body.left() + body.width();
        const int b = body.top() + body.height();
        // With a hint the card reaches 6 pixels further down. The next card's frame starts at b +
        // 14, so the gap between frames is 6 or 12 pixels.
        const int cardBottom = sections[i].hint.isEmpty() ? b + 2 : b + 8;
        painter.setPen(palette.Border);
        painter.setBrush(palette.CardBackground);
        // A 1-pixel pen draws its right and bottom lines one pixel beyond the rectangle's size,
        // hence the -1 on both.
        painter.drawRoundedRect(Edges(l - 2, t - 24, r + 2, cardBottom).adjusted(0, 0, -1, -1), 5, 5);
    }

    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < n; ++i) {
        const QRect& body = bodies[i];
        const int l = body.left();
        const int t = body.top();
        const int r = body.left() + body.width();
        const int b = body.top() + body.height();
        // Centres the 14-pixel bar in the title band: with t = 40 the band runs from 12 to 40 and
        // the bar from 19 to 33.
        painter.fillRect(l + 2, (t - kTitleBand + t) / 2 - 7, 3, 14, palette.Accent);
        painter.setFont(fonts.title);
        painter.setPen(palette.Text);
        painter.drawText(Edges(l + 12, t - kTitleBand, r, t), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         sections[i].title);
        if (!sections[i].hint.isEmpty()) {
            painter.setFont(fonts.hint);
            painter.setPen(palette.HintText);
            painter.drawText(Edges(l + 4, t + 4, r, b), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             sections[i].hint);
        }
    }

    if (!footer.isEmpty()) {
        const QRect footerRect = Edges(kMargin, h - 22, w - kMargin, h - 4);
        painter.setFont(fonts.footer);
        painter.setPen(palette.HintText);
        const QString shown = QFontMetrics(fonts.footer).elidedText(footer, Qt::ElideRight, footerRect.width());
        painter.drawText(footerRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    painter.restore();
}

void KsCardPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, rect(), m_sections.data(), m_count, m_bodies, m_footer, {m_titleFont, m_hintFont, m_footerFont});
}

void KsCardPanel::resizeEvent(QResizeEvent*)
{
    m_bodies = Layout(size(), m_sections.data(), m_count);
    update();
}
