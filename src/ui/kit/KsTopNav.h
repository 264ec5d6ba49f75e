#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

#include "ui/kit/KsTopNavPainter.h"

// The band under the main window's title strip: an accent dot, the product
// title and subtitle at the left; the quote engine state and the section
// names, right-aligned, at the right. A press on a section name posts
// WM_NAV_SELECT (wParam = its index) to the parent; the bar never changes
// the current section itself, the owner answers with SetSelected.
class KsTopNav : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxItems = KsTopNavMaxItems;

    KsTopNav();

    // Makes the bar a visible child of parent at rect, carrying control id
    // id, and creates its four fonts. False when parent is null.
    bool Create(QWidget* parent, const QRect& rect, int id);

    void SetTitle(const QString& title, const QString& subtitle);
    // Keeps the first MaxItems names; an empty list clears the items without
    // repainting. The selection falls back to 0 when it is no longer valid.
    void SetItems(const QStringList& items);
    // Ignored for an index out of range or equal to the current one.
    void SetSelected(int index);
    void SetEngineStatus(bool connected, const QString& text);

    int Selected() const;
    int Hovered() const;
    int ItemCount() const;
    bool EngineConnected() const;
    // Where item index and the engine status were laid out at the last
    // paint; empty before the first paint or for an index out of range.
    // Right and bottom edges are inclusive, as QRect has them.
    QRect ItemRect(int index) const;
    QRect StatusRect() const;
    // The lowest item index whose rectangle of the last paint holds point,
    // or -1.
    int HitTest(const QPoint& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    KsTopNavState m_state;
    KsTopNavLayout m_layout;
    KsTopNavFonts m_fonts;
};
