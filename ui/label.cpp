// The label: every mouse button event ends here instead of going on to the parent.
#include "ui/label.h"

#include <QMouseEvent>

namespace geodatum {

void TLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace geodatum
