#include "platform/forms/ModalOwner.h"

#include "platform/forms/Form.h"

#include <QApplication>
#include <QWindow>

namespace forms {

namespace {

// The window the user has just clicked into, while the desktop has not yet made it active.
QPointer<QWidget>& clickedWindow() {
    static QPointer<QWidget> window;
    return window;
}

class ClickWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            clickedWindow() = window == QApplication::activeWindow() ? nullptr : window;
        } else if (event->type() == QEvent::WindowActivate) {
            clickedWindow() = nullptr;
        }
        return false;
    }
};

} // namespace

void ModalOwner::watchClicks() {
    static ClickWatch* const watch = [] {
        auto* w = new ClickWatch(qApp);
        qApp->installEventFilter(w);
        return w;
    }();
    (void)watch;
}

ModalOwner::ModalOwner() {
    // A click activates its window on the desktop a moment later; the click's handler opens
    // its box from that window all the same.
    QWidget* active = clickedWindow();
    if (!active || !active->isVisible())
        active = QApplication::activeWindow();
    // While another program is in front the program's window stays the one last active.
    if (!active) {
        Form* form = ActiveForm();
        if (form && form->isVisible())
            active = form;
    }
    m_window = active;
}

ModalOwner::~ModalOwner() {
    // A window that has gone stands above nothing. Qt also takes a window for part of the one
    // it stands above, and would not ask the desktop to activate that one while it still
    // counts the box as holding the keyboard.
    if (m_box && !m_box->isVisible())
        m_box->setTransientParent(nullptr);
    // Once the statements after the box have run: they may hide or unload the window, and
    // then the program's own rules say where the user goes on, bring another window forward,
    // or give the focus to another of its controls, which the window then takes back with it.
    // Another box opened meanwhile gives the window back itself when it goes.
    ActivateAgain(m_window);
}

void ModalOwner::standAbove(QWidget& box) {
    if (!m_window || box.parentWidget())
        return;
    // A window without a parent widget would stand for the whole program, which its other
    // windows may cover.
    box.winId();
    m_box = box.windowHandle();
    if (m_box)
        m_box->setTransientParent(m_window->windowHandle());
}

} // namespace forms
