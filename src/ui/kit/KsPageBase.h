#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <vector>

#include "ui/platform/CtlColorHandler.h"
#include "ui/platform/DialogItem.h"
#include "ui/platform/LayoutRule.h"

struct DialogTemplate;
class QPaintEvent;
class QPainter;
class QResizeEvent;

// The base of the six pages: a child window built from a page template,
// hidden until the main window shows it. It paints the theme background,
// answers its children's colour requests and declares the two operations
// through which the main window drives a page.
//
// The constructor builds the page's controls from its template (a plain,
// non-virtual step). The page's own OnInitDialog runs next, as the last
// statement of its constructor, so every member of the page exists when it
// runs. Each page class is final: a class derived from a page would have its
// override of OnInitDialog skipped, because that call runs while only the
// page itself is constructed. A base shared by several pages is not final
// and never calls OnInitDialog itself; the final page does.
//
//   CVelQuotePage::CVelQuotePage(QWidget* parent)
//       : KsPageBase(parent, FindDialogTemplate(IDD_QUOTE_PAGE))
//   {
//       OnInitDialog();
//   }
//   bool CVelQuotePage::OnInitDialog()
//   {
//       KsPageBase::OnInitDialog();
//       KsApplyPageStyle(this, m_buttons, IDC_QUOTE_QUERY);
//       ...
//   }
class KsPageBase : public QWidget, public CtlColorHandler {
    Q_OBJECT
public:
    // A null template (an unknown id) gives a page without controls.
    KsPageBase(QWidget* parent, const DialogTemplate* dialogTemplate);

    // False when the template did not exist; such a page has no controls and
    // the main window leaves it out.
    bool IsBuilt() const;

    // Gives the page the shared 13-pixel font; returns true.
    virtual bool OnInitDialog();
    // Right after the main window made this page the current section.
    virtual void OnPageActivated();
    // Once a second while this page is the current section.
    virtual void OnTick();

    CtlColorAnswer OnCtlColor(QWidget* child, CtlColorKind kind) override;

    // The first direct child with that id as T, or null.
    template <class T = QWidget>
    T* Item(int id) const { return qobject_cast<T*>(DialogItem::Find(this, id)); }

    // The whole page area in Background.
    static void PaintBackground(QPainter& painter, const QRect& rect);

    // The size the layout rules are written for; empty for a template
    // without rules.
    QSize ReferenceSize() const { return m_reference; }

protected:
    // Places a control the page made itself by rule, from now on; a later
    // rule for the same control replaces the one before.
    void SetLayoutRule(QWidget* control, const LayoutRule& rule);
    // Moves every control with a rule to its place for the page's size.
    void LayOutControls();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placed {
        QPointer<QWidget> control;
        LayoutRule rule;
    };

    bool m_built;
    QSize m_reference;
    std::vector<Placed> m_placed;
};
