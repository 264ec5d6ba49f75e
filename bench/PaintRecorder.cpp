#include "PaintRecorder.h"

#include <QPaintEngineState>
#include <QPixmap>
#include <QTextItem>

#include <type_traits>

// The engine behind the device: every drawing call becomes a step, and
// QPainter hands it the calls as they were made (it claims every feature,
// so nothing is turned into other calls first).
class PaintRecorder::Engine : public QPaintEngine {
public:
    explicit Engine(PaintRecording& recording) : QPaintEngine(QPaintEngine::AllFeatures), m_recording(recording) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        PaintRecording::Step step;
        step.pen = state.pen();
        step.brush = state.brush();
        step.font = state.font();
        step.hints = static_cast<qint32>(state.renderHints());
        step.clipEnabled = state.isClipEnabled() && painter()->hasClipping();
        if (step.clipEnabled)
            step.clip = painter()->clipRegion() * painter()->worldTransform();
        step.transform = state.transform();
        m_recording.Steps().push_back(std::move(step));
    }

    void drawRects(const QRectF* rects, int count) override { Add(&PaintRecording::Step::rectsF, rects, count); }
    void drawRects(const QRect* rects, int count) override { Add(&PaintRecording::Step::rects, rects, count); }
    void drawLines(const QLineF* lines, int count) override { Add(&PaintRecording::Step::linesF, lines, count); }
    void drawLines(const QLine* lines, int count) override { Add(&PaintRecording::Step::lines, lines, count); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        PaintRecording::Step step;
        step.kind = mode == PolylineMode ? PaintRecording::Kind::Polyline : PaintRecording::Kind::Polygon;
        step.fillRule = mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill;
        for (int i = 0; i < count; ++i)
            step.points << points[i];
        m_recording.Steps().push_back(std::move(step));
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << QPointF(points[i]);
        drawPolygon(polygon.constData(), count, mode);
    }
    void drawPoints(const QPointF* points, int count) override
    {
        PaintRecording::Step step;
        step.kind = PaintRecording::Kind::Points;
        for (int i = 0; i < count; ++i)
            step.points << points[i];
        m_recording.Steps().push_back(std::move(step));
    }
    void drawPath(const QPainterPath& path) override
    {
        PaintRecording::Step step;
        step.kind = PaintRecording::Kind::Path;
        step.path = path;
        m_recording.Steps().push_back(std::move(step));
    }
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override
    {
        PaintRecording::Step step;
        step.kind = PaintRecording::Kind::Text;
        step.points << p;
        step.text = textItem.text();
        step.font = textItem.font();
        m_recording.Steps().push_back(std::move(step));
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override
    {
        PaintRecording::Step step;
        step.kind = PaintRecording::Kind::Image;
        step.points << r.topLeft() << r.bottomRight();
        step.image = image.copy(sr.toAlignedRect());
        m_recording.Steps().push_back(std::move(step));
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF&) override
    {
        drawImage(r, pixmap.toImage(), QRectF(QPointF(0, 0), pixmap.size()), Qt::AutoColor);
    }

private:
    // Rectangles or lines of one call, as they were given.
    template <class Shape>
    void Add(QList<Shape> PaintRecording::Step::*list, const Shape* shapes, int count)
    {
        PaintRecording::Step step;
        step.kind = std::is_same_v<Shape, QRect> || std::is_same_v<Shape, QRectF> ? PaintRecording::Kind::Rects
                                                                                 : PaintRecording::Kind::Lines;
        step.*list = QList<Shape>(shapes, shapes + count);
        m_recording.Steps().push_back(std::move(step));
    }

    PaintRecording& m_recording;
};

PaintRecorder::PaintRecorder(QSize size, qreal devicePixelRatio)
    : m_size(size), m_ratio(devicePixelRatio), m_engine(std::make_unique<Engine>(m_recording))
{
    m_recording.SetSize(size);
}

PaintRecorder::~PaintRecorder() = default;

QPaintEngine* PaintRecorder::paintEngine() const
{
    return m_engine.get();
}

int PaintRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmDevicePixelRatio:
        return static_cast<int>(m_ratio);
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(m_ratio * devicePixelRatioFScale());
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    default:
        return QPaintDevice::metric(metric);
    }
}
