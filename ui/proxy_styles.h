// The two changes the window makes to the desktop's style, as proxy styles shared by the widgets
// that use them.
#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QProxyStyle>

namespace geodatum {

// Opens the list below the box, as a drop-down list does, instead of over the current item.
class TDropDownStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

// Draws a check mark beside a checked menu item and nothing beside an unchecked one, as the
// desktop's menus do; the default style would draw an empty box there.
class TMenuStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

// One style of each kind for every widget that uses it, owned by the application so that it
// outlives the widgets.
template <typename TStyle> QStyle* SharedStyle() {
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new TStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style.data();
}

} // namespace geodatum
