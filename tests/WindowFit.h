#pragma once

#include "ui/kit/KsCardPanel.h"
#include "ui/kit/KsPageBase.h"
#include "ui/pages/VelSecurityPanel.h"
#include "ui/pages/VelTicksList.h"
#include "ui/pages/VelTicksPainter.h"
#include "ui/platform/DialogItem.h"
#include "ui/windows/VelDlg.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QLabel>

#include <string>
#include <vector>

// What a user sees of a control: a label only its text, the rest their
// whole rectangle; empty for a control that is hidden.
inline QRect SeenRect(const QWidget* control)
{
    if (!control->isVisibleTo(control->parentWidget()))
        return {};
    const auto* label = qobject_cast<const QLabel*>(control);
    if (!label)
        return control->geometry();
    if (label->text().isEmpty())
        return {};
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    return label->fontMetrics().boundingRect(label->geometry(), flags, label->text()) & label->geometry();
}

inline std::string Describe(const QWidget* w)
{
    const QRect r = w->geometry();
    return std::string(w->metaObject()->className()) + " " + std::to_string(DialogItem::Id(w)) + " ("
        + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
        + std::to_string(r.height()) + ")";
}

// Every fault of the window's layout as it is now: a child of the window,
// a control of a page or a part of the security panel outside its parent,
// or two of them overlapping; or a panel with room for fewer than three
// trades.
// Each section is made current in turn, as a user would look at it (a
// hidden page is laid out when it is shown); the first one is current
// after.
inline std::vector<std::string> FitProblems(CVelDlg& dlg)
{
    std::vector<std::string> problems;
    auto check = [&](const QWidget* parent, const QList<QWidget*>& children, const std::string& where) {
        for (qsizetype i = 0; i < children.size(); ++i) {
            const QRect a = SeenRect(children[i]);
            if (a.isEmpty())
                continue;
            if (!parent->rect().contains(a))
                problems.push_back(where + ": " + Describe(children[i]) + " outside");
            for (qsizetype j = i + 1; j < children.size(); ++j) {
                if (a.intersects(SeenRect(children[j])))
                    problems.push_back(where + ": " + Describe(children[i]) + " meets " + Describe(children[j]));
            }
        }
    };
    QList<QWidget*> main;
    for (QWidget* child : DialogItem::Children(&dlg)) {
        // The fold button lies over the left card's bare edge, by design.
        if (child != dlg.FoldButton() && !qobject_cast<KsPageBase*>(child))
            main.append(child);
    }
    for (int i = dlg.PageCount() - 1; i >= 0; --i) {
        dlg.SelectSection(i);
        KsPageBase* page = dlg.Page(i);
        check(page, DialogItem::Children(page), "page " + std::to_string(i));
        for (const VelSecurityPanel* panel : page->findChildren<VelSecurityPanel*>(Qt::FindDirectChildrenOnly)) {
            if (!panel->isVisibleTo(page))
                continue;
            check(panel, DialogItem::Children(panel), "security panel");
            if (VelTicksPainter::VisibleRows(panel->Trades()->height()) < 3)
                problems.push_back("security panel: room for fewer than three trades, " + Describe(panel->Trades()));
        }
    }
    main.append(dlg.Page(0));
    check(&dlg, main, "window");
    const QRect fold = SeenRect(dlg.FoldButton());
    if (!dlg.rect().contains(fold))
        problems.push_back("fold button outside");
    for (const QWidget* child : main) {
        if (child != dlg.LeftCard() && fold.intersects(SeenRect(child)))
            problems.push_back("fold button meets " + Describe(child));
    }
    return problems;
}
