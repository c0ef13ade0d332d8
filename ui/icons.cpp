// The program's pictures, compiled in from their XPM sources (XPM needs no image plugin).
#include "ui/icons.h"

#include <QPixmap>

namespace geodatum {

namespace {

#include "ui/icons/geodatum_16.xpm"
#include "ui/icons/geodatum_32.xpm"
#include "ui/icons/window_16.xpm"
#include "ui/icons/window_32.xpm"

QIcon IconOf(const char* const* small, const char* const* large) {
    QIcon icon;
    icon.addPixmap(QPixmap(large));
    icon.addPixmap(QPixmap(small));
    return icon;
}

} // namespace

QIcon MainIcon() {
    return IconOf(geodatum_16_xpm, geodatum_32_xpm);
}

QIcon WindowIcon() {
    return IconOf(window_16_xpm, window_32_xpm);
}

} // namespace geodatum
