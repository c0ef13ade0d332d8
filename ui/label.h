// The label of the window's panel.
#pragma once

#include <QLabel>

namespace geodatum {

// A label that takes its own clicks, so that they do not reach the panel beneath it.
class TLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace geodatum
