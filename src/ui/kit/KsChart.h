#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "ui/kit/KsChartGeometry.h"
#include "ui/kit/KsChartPainter.h"
#include "ui/kit/KsChartSeries.h"
#include "ui/kit/KsChartView.h"

// The candlestick and intraday chart: a thin widget that keeps a series, the
// view on it and the crosshair, turns input into changes of them and paints
// through KsChartPainter.
//
//   mouse move        crosshair and readout of the bar under the pointer
//   left / right      crosshair one bar back or on
//   up / down         zoom in or out about the crosshair (K-line)
//   wheel             zoom about the pointer (K-line)
//   drag              pan (K-line)
//   Home / End        crosshair on the first or last bar
//   Escape            hide the crosshair
//
// The chart takes the keyboard focus when clicked. What the series, view
// and size give is laid out and painted once into an image and kept; a
// crosshair move blits the image and paints the bands and the crosshair
// over it.
class KsChart : public QWidget {
    Q_OBJECT
public:
    explicit KsChart(QWidget* parent = nullptr);

    // A new series: the view opens on its last bars, the crosshair hidden.
    void SetSeries(KsChartSeries series);
    // Newer data for the chart shown (a live refresh): the zoom, the place
    // and the crosshair stay as they are.
    void UpdateSeries(KsChartSeries series);
    // No data: text centred in the chart.
    void ShowMessage(const QString& text);

    const KsChartSeries& Series() const { return m_series; }
    const KsChartView& View() const { return m_view; }
    const KsChartCrosshair& Crosshair() const { return m_crosshair; }
    // What the chart shows in place of data; empty while it has data.
    QString Message() const;
    // The layout of the series and view at the chart's size.
    const KsChartGeometry& Geometry() const;
    // The readout and legend bands as they read now.
    QString ReadoutText() const;
    QString LegendText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool IsKLine() const;
    // Moves the crosshair and repaints.
    void SetCrosshair(const KsChartCrosshair& crosshair);
    // The crosshair onto bar index by keyboard, the view panned to show it.
    void MoveCrosshairTo(int index);
    void Zoom(int anchor, bool in);
    // The series, the view or the size changed: everything is laid out and
    // painted again.
    void Invalidate();
    // The boxes of the axis labels for the layout shown.
    const std::vector<QRect>& Labels() const;
    const QImage& Base();

    KsChartSeries m_series;
    KsChartView m_view;
    KsChartCrosshair m_crosshair;
    QString m_message;
    KsChartFonts m_fonts;

    // Laying out walks every bar in view and measuring the axis labels
    // shapes their texts, so both are kept for the size and view they were
    // made for; a new series drops them (Invalidate).
    mutable std::optional<KsChartGeometry> m_geometry;
    mutable QSize m_geometrySize;
    mutable KsChartView m_geometryView;
    mutable std::optional<std::vector<QRect>> m_labels;

    QImage m_base;
    bool m_baseValid = false;
    bool m_baseDark = false;
    bool m_baseGreenRising = false;

    bool m_dragging = false;
    double m_dragX = 0;
    int m_dragFirst = 0;
    int m_wheelDelta = 0;
};
