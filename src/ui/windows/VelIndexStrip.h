#pragma once

#include <QFont>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

#include "api/EngineApi.h"
#include "ui/windows/VelIndexStripPainter.h"

class QMouseEvent;
class QPaintEvent;

// The main indices in the status bar, between the message and the clock
// (VelIndexCodes): each one's level and change in percent, as the latest
// quotes for them say, "--" while unknown. A click on one asks for its
// chart (IndexChosen); the pointer on one shows its full name and its
// change in points as well.
class CVelIndexStrip final : public QWidget {
    Q_OBJECT
public:
    explicit CVelIndexStrip(QWidget* parent);

    // The codes the strip shows, for the quote requests that carry them.
    static std::vector<std::string> Codes();

    // Takes the quotes of the strip's codes among `items`; an index they
    // lack (an engine that does not know it) shows "--".
    void Take(const std::vector<EngineApi::QuoteItem>& items);
    // No quotes came: every index shows "--".
    void Clear();

    const VelIndexStripView& View() const { return m_view; }
    QSize sizeHint() const override;

signals:
    void IndexChosen(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetHovered(int slot);

    QFont m_font;
    VelIndexStripView m_view;
    std::array<QString, VelIndexCodes::kCount> m_tips;
};
