#pragma once

#include "PaintRecording.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QSize>

#include <memory>

// A paint device of a given size that draws nothing and records every step
// painted into it (PaintRecording). Paint a widget into it with
// QWidget::render, or call a paint routine on a QPainter opened on it.
class PaintRecorder : public QPaintDevice {
public:
    explicit PaintRecorder(QSize size, qreal devicePixelRatio = 1.0);
    ~PaintRecorder() override;

    const PaintRecording& Recording() const { return m_recording; }
    PaintRecording& Recording() { return m_recording; }
    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize m_size;
    qreal m_ratio;
    PaintRecording m_recording;
    std::unique_ptr<Engine> m_engine;
};
