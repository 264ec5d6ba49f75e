#pragma once

#include <QProxyStyle>

// The style of a wrapped check box or radio button: the application's
// KsControlStyle, except that a click anywhere in the control is a click on
// it. The kit paints the box and the label where the base style would not
// put them, and a click beside the label must toggle the control too.
class KsCheckBoxStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The one instance, made on first use and kept by the application.
    static KsCheckBoxStyle* Instance();

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;

private:
    KsCheckBoxStyle();
};
