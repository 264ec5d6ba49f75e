#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>

#include "ui/platform/CtlColorHandler.h"

class QPainter;

// One card: a bold title over a word-wrapped hint. Its body takes a share
// of the free height in proportion to weight (a weight <= 0 counts as 1).
struct KsCardSection {
    QString title;
    QString hint;
    int weight = 1;
};

// A side column of the main window: up to six stacked cards, each with an
// accent bar, a title and a hint, and a one-line footer. Texts are QString.
class KsCardPanel : public QWidget, public CtlColorHandler {
    Q_OBJECT
public:
    static constexpr int MaxSections = 6;
    using Bodies = std::array<QRect, MaxSections>;

    KsCardPanel();

    // Makes the panel a visible child of parent at rect, carrying control id
    // id. False when parent is null.
    bool Create(QWidget* parent, const QRect& rect, int id);

    // Keeps the first MaxSections of count sections, lays out and repaints.
    // A null list or count <= 0 empties the panel without layout or repaint.
    void SetSections(const KsCardSection* sections, int count);
    // Stores and repaints; the layout stays.
    void SetFooter(const QString& text);

    int SectionCount() const;
    const KsCardSection& Section(int index) const;
    const QString& Footer() const;
    // The body of card index from the last layout; empty for unused cards.
    QRect BodyRect(int index) const;

    CtlColorAnswer OnCtlColor(QWidget* child, CtlColorKind kind) override;

    // The bodies of count cards with those weights in a client area of size:
    // each gets (weight * (H - 38 * count - 14) / sum of weights) pixels,
    // at least 40, under a 28-pixel title band, cards 10 pixels apart,
    // 12 pixels from the left, right and top edges.
    static Bodies Layout(const QSize& size, const KsCardSection* sections, int count);

    struct Fonts {
        const QFont& title;
        const QFont& hint;
        const QFont& footer;
    };
    static void Paint(QPainter& painter, const QRect& rect, const KsCardSection* sections, int count,
                      const Bodies& bodies, const QString& footer, const Fonts& fonts);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<KsCardSection, MaxSections> m_sections;
    int m_count = 0;
    QString m_footer;
    Bodies m_bodies;
    QFont m_titleFont;
    QFont m_hintFont;
    QFont m_footerFont;
};
