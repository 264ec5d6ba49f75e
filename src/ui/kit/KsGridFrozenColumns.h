#pragma once

#include <QObject>

class QTreeView;
class QWidget;

// The first columns of a grid's view kept in sight while the view scrolls
// sideways, like a spreadsheet's frozen columns: a second view over the
// same model and selection, showing only those columns, laid over the
// view's left edge whenever the view is scrolled. It follows the view's
// rows, its vertical scrolling, and the widths and hidden state of the
// frozen columns both ways; the grid handles its input and paints it.
class KsGridFrozenColumns final : public QObject {
    Q_OBJECT
public:
    // count columns of view, from column 0, stay in sight. view must have
    // its model and delegate already.
    KsGridFrozenColumns(QTreeView* view, int count);

    QTreeView* Overlay() const { return m_overlay; }
    int Count() const { return m_count; }

    // Puts the view's fonts, header height and header clicks on the overlay.
    void FollowLook();
    // Lays the overlay out again from the view's columns, size and scroll.
    void Follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView* m_view;
    QWidget* m_viewport;
    QTreeView* m_overlay;
    int m_count;
    // Set while the overlay takes the view's widths, so that its own
    // resizing is not handed back.
    bool m_following = false;
};
