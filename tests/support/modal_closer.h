// Acts on a real modal dialog during its exec(): a timer polls for the active modal widget (or
// any visible top-level widget a predicate accepts) and runs an action on it once, typically
// to press a button or send a key. Create it before the call that runs exec().
#pragma once

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace geodatum::testing {

class ModalCloser {
public:
    using Action = std::function<void(QWidget* dialog)>;
    using Predicate = std::function<bool(QWidget* widget)>;

    // Runs action on the first active modal widget found, polling every 20 ms for up to
    // timeoutMs; when nothing showed by then, Fired() stays false and every modal widget still
    // open is rejected so the test cannot hang.
    explicit ModalCloser(Action action, int timeoutMs = 5000)
        : ModalCloser([](QWidget*) { return true; }, std::move(action), timeoutMs, true) {}

    // Runs action on the first visible top-level widget that accepts: for dialogs that are not
    // modal (an owner-less message box) and so never become the active modal widget.
    ModalCloser(Predicate accepts, Action action, int timeoutMs = 5000)
        : ModalCloser(std::move(accepts), std::move(action), timeoutMs, false) {}

    ModalCloser(const ModalCloser&) = delete;
    ModalCloser& operator=(const ModalCloser&) = delete;
    ~ModalCloser() { m_timer.stop(); }

    bool Fired() const { return m_fired; }

private:
    ModalCloser(Predicate accepts, Action action, int timeoutMs, bool modalOnly)
        : m_accepts(std::move(accepts)), m_action(std::move(action)), m_modalOnly(modalOnly),
          m_remainingPolls(timeoutMs / PollMs) {
        m_timer.setInterval(PollMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    void Poll() {
        if (QWidget* target = Find()) {
            m_timer.stop();
            m_fired = true;
            m_action(target);
            return;
        }
        if (--m_remainingPolls <= 0) {
            m_timer.stop();
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
                    dialog->reject();
                }
            }
        }
    }

    QWidget* Find() const {
        if (m_modalOnly) {
            QWidget* modal = QApplication::activeModalWidget();
            return modal != nullptr && modal->isVisible() && m_accepts(modal) ? modal : nullptr;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && m_accepts(widget)) {
                return widget;
            }
        }
        return nullptr;
    }

    static constexpr int PollMs = 20;

    QTimer m_timer;
    Predicate m_accepts;
    Action m_action;
    bool m_modalOnly;
    bool m_fired = false;
    int m_remainingPolls;
};

} // namespace geodatum::testing
