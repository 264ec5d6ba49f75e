#pragma once

#include <QApplication>
#include <QMenu>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

#include "ui/kit/KsGridCtrl.h"

// Runs `look` on the next menu that pops up, from a timer owned by `owner`
// (a menu runs its own event loop, so whatever opens it does not return
// until it closes). `look` must close the menu, by choosing or otherwise.
inline void OnNextPopupMenu(QObject* owner, std::function<void(QMenu&)> look)
{
    auto* picker = new QTimer(owner);
    QObject::connect(picker, &QTimer::timeout, picker, [picker, look = std::move(look)] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        picker->stop();
        picker->deleteLater();
        look(*menu);
    });
    picker->start(20);
}

// Picks the entry `text` of `menu` with a real click; a failure, and the
// menu closed, when it has no such enabled entry.
inline void ChooseMenuEntry(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text && action->isEnabled()) {
            QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(action).center());
            return;
        }
    }
    ADD_FAILURE() << "no enabled menu entry " << text.toStdString();
    menu.close();
}

// Picks the entry `text` of the next menu that pops up.
inline void ChooseFromNextPopupMenu(QObject* owner, const QString& text)
{
    OnNextPopupMenu(owner, [text](QMenu& menu) { ChooseMenuEntry(menu, text); });
}

// Right-clicks the grid's row through its window, as the platform delivers
// it, so that the press asks for the row's menu; `look` gets the menu. The
// click's release reaches the view only after the menu has closed (a
// user's goes to the menu), and a press on the selected row leaves the
// selecting to the release: the selection is cleared first, so the press
// selects.
inline void RightClickGridRow(KsGridCtrl& grid, int row, std::function<void(QMenu&)> look)
{
    QTreeView* view = grid.View();
    OnNextPopupMenu(view, std::move(look));
    view->clearSelection();
    const QPoint at = grid.RowRect(row).center();
    QTest::mouseClick(view->window()->windowHandle(), Qt::RightButton, {}, view->viewport()->mapTo(view->window(), at));
}
