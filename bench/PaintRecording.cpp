#include "PaintRecording.h"

#include <QDataStream>
#include <QFile>
#include <QLineF>
#include <QRectF>

namespace {

QDataStream& operator<<(QDataStream& out, const PaintRecording::Step& step)
{
    out << static_cast<qint32>(step.kind) << step.pen << step.brush << step.font << step.hints << step.clipEnabled
        << step.clip << step.transform << step.rects << step.rectsF << step.lines << step.linesF << step.points
        << step.path << step.fillRule << step.text << step.image;
    return out;
}

QDataStream& operator>>(QDataStream& in, PaintRecording::Step& step)
{
    qint32 kind = 0;
    in >> kind >> step.pen >> step.brush >> step.font >> step.hints >> step.clipEnabled >> step.clip >> step.transform
        >> step.rects >> step.rectsF >> step.lines >> step.linesF >> step.points >> step.path >> step.fillRule
        >> step.text >> step.image;
    step.kind = static_cast<PaintRecording::Kind>(kind);
    return in;
}

} // namespace

QStringList PaintRecording::Texts() const
{
    QStringList texts;
    for (const Step& step : m_steps)
        if (step.kind == Kind::Text)
            texts << step.text;
    return texts;
}

void PaintRecording::Replay(QPainter& painter) const
{
    for (const Step& step : m_steps) {
        const QPolygonF& p = step.points;
        switch (step.kind) {
        case Kind::State:
            painter.setPen(step.pen);
            painter.setBrush(step.brush);
            painter.setFont(step.font);
            painter.setRenderHints(QPainter::RenderHints(step.hints), true);
            painter.setRenderHints(~QPainter::RenderHints(step.hints), false);
            painter.setWorldTransform(QTransform());
            if (step.clipEnabled)
                painter.setClipRegion(step.clip);
            else
                painter.setClipping(false);
            painter.setWorldTransform(step.transform);
            break;
        case Kind::Rects:
            if (!step.rects.isEmpty())
                painter.drawRects(step.rects.constData(), static_cast<int>(step.rects.size()));
            if (!step.rectsF.isEmpty())
                painter.drawRects(step.rectsF.constData(), static_cast<int>(step.rectsF.size()));
            break;
        case Kind::Lines:
            if (!step.lines.isEmpty())
                painter.drawLines(step.lines.constData(), static_cast<int>(step.lines.size()));
            if (!step.linesF.isEmpty())
                painter.drawLines(step.linesF.constData(), static_cast<int>(step.linesF.size()));
            break;
        case Kind::Polyline:
            painter.drawPolyline(p);
            break;
        case Kind::Polygon:
            painter.drawPolygon(p, static_cast<Qt::FillRule>(step.fillRule));
            break;
        case Kind::Points:
            painter.drawPoints(p);
            break;
        case Kind::Path:
            painter.drawPath(step.path);
            break;
        case Kind::Text: {
            const QFont kept = painter.font();
            painter.setFont(step.font);
            painter.drawText(p[0], step.text);
            painter.setFont(kept);
            break;
        }
        case Kind::Image:
            painter.drawImage(QRectF(p[0], p[1]), step.image);
            break;
        }
    }
}

bool PaintRecording::Save(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out << m_size << static_cast<quint32>(m_steps.size());
    for (const Step& step : m_steps)
        out << step;
    return out.status() == QDataStream::Ok;
}

bool PaintRecording::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    quint32 count = 0;
    in >> m_size >> count;
    m_steps.assign(count, Step());
    for (Step& step : m_steps)
        in >> step;
    return in.status() == QDataStream::Ok;
}
