#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QList>
#include <QRect>
#include <QSize>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRegion>
#include <QString>
#include <QTransform>

#include <vector>

class QDataStream;

// What a paint routine drew, as plain steps: each rectangle, line, polygon,
// path, text run and image, and every change of pen, brush, font, clip,
// transform and render hints before them, recorded by painting into a
// PaintRecorder. Replay draws the same steps with a bare QPainter, with
// nothing left to work out: the yardstick of "the same picture, drawn as
// plainly as it can be". Written to and read from a file, so a peer
// program can draw what the terminal drew.
class PaintRecording {
public:
    enum class Kind : qint32 { State, Rects, Lines, Polyline, Polygon, Path, Text, Image, Points };
    struct Step {
        Kind kind = Kind::State;
        // State
        QPen pen;
        QBrush brush;
        QFont font;
        qint32 hints = 0;
        bool clipEnabled = false;
        QRegion clip;
        QTransform transform;
        // Shapes: rectangles and lines as they were given, in one call each,
        // whole numbers or not; the rest as points
        QList<QRect> rects;
        QList<QRectF> rectsF;
        QList<QLine> lines;
        QList<QLineF> linesF;
        QPolygonF points;
        QPainterPath path;
        qint32 fillRule = 0;
        // Text: drawn from `points[0]`, the start of its baseline
        QString text;
        // Image: drawn into the rectangle points[0]..points[1]
        QImage image;
    };

    // The size of the device it was painted on.
    QSize Size() const { return m_size; }
    void SetSize(QSize size) { m_size = size; }
    std::vector<Step>& Steps() { return m_steps; }
    const std::vector<Step>& Steps() const { return m_steps; }
    // The texts drawn, in order.
    QStringList Texts() const;

    void Replay(QPainter& painter) const;

    bool Save(const QString& path) const;
    bool Load(const QString& path);

private:
    QSize m_size;
    std::vector<Step> m_steps;
};
