// The proxy styles: a drop-down position for the list's popup, check marks without boxes.
#include "ui/proxy_styles.h"

#include <QStyleOptionMenuItem>

namespace geodatum {

int TDropDownStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const {
    // Returning 0 for this hint makes the list's popup a plain list placed below the box; every
    // other hint falls through to the wrapped style.
    if (hint == SH_ComboBox_Popup) {
        return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void TMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    // The cast gives null for options that are not menu items, so the test below checks it before
    // reading the check fields.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item != nullptr &&
        item->checkType != QStyleOptionMenuItem::NotCheckable && !item->checked) {
        // Only unchecked checkable items are redrawn from a copy marked not checkable, which
        // leaves no box beside them; checked items keep their mark through the unchanged call
        // below.
        QStyleOptionMenuItem unchecked(*item);
        unchecked.checkType = QStyleOptionMenuItem::NotCheckable;
        QProxyStyle::drawControl(element, &unchecked, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace geodatum
