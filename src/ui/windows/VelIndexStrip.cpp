#include "ui/windows/VelIndexStrip.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "api/SecurityCode.h"
#include "ui/kit/KsTheme.h"
#include "ui/pages/VelCellFormat.h"
#include "ui/pages/VelChangeColors.h"

namespace {

// An index level moves in points of 0.01.
constexpr int kDecimals = 2;

} // namespace

CVelIndexStrip::CVelIndexStrip(QWidget* parent) : QWidget(parent), m_font(KsTheme::MakeFont(12, false))
{
    // The paint covers the whole strip.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    Clear();
}

std::vector<std::string> CVelIndexStrip::Codes()
{
    std::vector<std::string> codes;
    for (const VelIndexCodes::Index& index : VelIndexCodes::kStrip)
        codes.emplace_back(index.code);
    return codes;
}

void CVelIndexStrip::Take(const std::vector<EngineApi::QuoteItem>& items)
{
    VelIndexStripView view = m_view;
    std::array<QString, VelIndexCodes::kCount> tips;
    for (int i = 0; i < VelIndexCodes::kCount; ++i) {
        const VelIndexCodes::Index& index = VelIndexCodes::kStrip[i];
        VelIndexStripView::Slot slot;
        slot.name = QString::fromUtf8(index.shortName);
        tips[i] = QString::fromUtf8(index.name) + QStringLiteral(" --");
        // Riding the watchlist's request, the indices come last of
        // thousands of items.
        const auto item = std::find_if(items.rbegin(), items.rend(), [&](const EngineApi::QuoteItem& q) {
            return SecurityCode::Canonical(q.code) == index.code;
        });
        if (item != items.rend() && item->last > 0) {
            slot.level = VelCellFormat::Fixed(item->last, kDecimals);
            slot.percent = VelCellFormat::SignedPercent(item->change_pct);
            slot.trend = VelChangeColors::OfSign(item->change, kDecimals);
            tips[i] = QStringLiteral("%1 %2 %3 %4").arg(QString::fromUtf8(index.name), slot.level,
                                                        VelCellFormat::Signed(item->change, kDecimals), slot.percent);
        }
        view.entries[i] = slot;
    }
    m_tips = tips;
    if (m_view.hovered >= 0)
        setToolTip(m_tips[m_view.hovered]);
    // A market that stands still (closed, or at lunch) is not painted again
    // every second.
    if (view == m_view)
        return;
    m_view = view;
    update();
}

void CVelIndexStrip::Clear()
{
    Take({});
}

QSize CVelIndexStrip::sizeHint() const
{
    return QSize(VelIndexStripPainter::Width(m_font), QFontMetrics(m_font).height() + 8);
}

void CVelIndexStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    VelIndexStripPainter::Paint(painter, rect(), m_view, m_font);
}

void CVelIndexStrip::mouseMoveEvent(QMouseEvent* event)
{
    SetHovered(VelIndexStripPainter::SlotAt(rect(), event->position().toPoint()));
}

void CVelIndexStrip::mousePressEvent(QMouseEvent* event)
{
    const int slot = VelIndexStripPainter::SlotAt(rect(), event->position().toPoint());
    if (event->button() == Qt::LeftButton && slot >= 0)
        emit IndexChosen(QString::fromLatin1(VelIndexCodes::kStrip[slot].code));
}

void CVelIndexStrip::leaveEvent(QEvent*)
{
    SetHovered(-1);
}

void CVelIndexStrip::SetHovered(int slot)
{
    if (slot == m_view.hovered)
        return;
    m_view.hovered = slot;
    setCursor(slot >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(slot >= 0 ? m_tips[slot] : QString());
    update();
}
