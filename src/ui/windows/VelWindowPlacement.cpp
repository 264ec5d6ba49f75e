/*
 * Computes an opening rectangle for the main window, checks a remembered one against the screens,
 * and converts the remembered one to and from text. Parse checks form alone, so its result still
 * needs Fits before it is used.
 */
#include "ui/windows/VelWindowPlacement.h"

#include <QString>
#include <QStringList>

#include <algorithm>

QRect VelWindowPlacement::StartRect(const QRect& available, const QMargins& frame)
{
    const int roomW = available.width() - frame.left() - frame.right();
    const int roomH = available.height() - frame.top() - frame.bottom();
    QSize client = kStartClient;
    // Room of 1264 x 681 is too low for 760, so the height sets the scale and the client becomes
    // 1111 x 681. The floor of 1 keeps the target size positive when the frame is larger than the
    // area.
    if (client.width() > roomW || client.height() > roomH)
        client = kStartClient.scaled(std::max(roomW, 1), std::max(roomH, 1), Qt::KeepAspectRatio);
    // The minimum wins over the room, so on a small screen the centred window overhangs its edges.
    client = client.expandedTo(kMinimumClient);
    const QSize outer = client.grownBy(frame);
    const QPoint frameTopLeft(available.x() + (available.width() - outer.width()) / 2,
                              available.y() + (available.height() - outer.height()) / 2);
    return QRect(frameTopLeft + QPoint(frame.left(), frame.top()), client);
}

bool VelWindowPlacement::Fits(const QRect& client, const QMargins& frame, const QList<QRect>& available)
{
    if (client.width() < kMinimumClient.width() || client.height() < kMinimumClient.height())
        return false;
    const QRect outer = client.marginsAdded(frame);
    // A window spanning two areas fails, as does any window when the list is empty.
    return std::any_of(available.begin(), available.end(), [&](const QRect& area) { return area.contains(outer); });
}

std::string VelWindowPlacement::Format(const Saved& saved)
{
    const QRect& r = saved.client;
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(saved.maximised ? 1 : 0)
        .toStdString();
}

std::optional<VelWindowPlacement::Saved> VelWindowPlacement::Parse(const std::string& text)
{
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char(','));
    if (parts.size() != 5)
        return std::nullopt;
    int values[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // x and y may be negative, as they are on a screen left of or above the main one.
    if (values[2] <= 0 || values[3] <= 0 || (values[4] != 0 && values[4] != 1))
        return std::nullopt;
    return Saved{QRect(values[0], values[1], values[2], values[3]), values[4] == 1};
}
