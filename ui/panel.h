// The panel under the window's client area, the target of the help click.
#pragma once

#include <QFrame>

#include <functional>

namespace geodatum {

// A panel with a raised one-pixel bevel that reports a left click (press and release on it).
class TPanel : public QFrame {
public:
    explicit TPanel(QWidget* parent);

    // Runs after each click.
    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace geodatum
