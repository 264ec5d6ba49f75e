#pragma once

#include <QProxyStyle>

// The look of the platform's standard controls: the Fusion style, so the
// colour answers set on widgets are honoured the same on every desktop,
// with outlines that stay visible in both themes.
//
// Fusion draws the border of an edit field, a combo box and a check box's
// box in a darker shade of the control's window colour; on the dark pages
// that shade is all but the page's own Background. Here those borders are
// drawn in the theme's TextSecondary, which stands out from Background and
// from EditBackground by more than 3:1 in either theme. An edit field or
// combo box that has the focus is outlined in the theme's Accent (Fusion's
// other highlights follow the palette's Highlight, which KsTheme sets).
class KsControlStyle : public QProxyStyle {
    Q_OBJECT
public:
    KsControlStyle();

    // This style for the whole application, so the palettes set on widgets
    // are honoured the same on every desktop, with the theme's highlight.
    // Call once at start-up.
    static void ApplyToApplication();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};
