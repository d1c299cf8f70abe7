#pragma once
// The window a box, a modal window or a common dialog belongs to: the one the user was
// working in when it opened. The box stands above it, and when the box closes that window is
// active again with the keyboard focus on the control that had it (or the one the code gave
// it meanwhile), as Windows activates the owner of a box or a dialog, whatever the desktop
// picks by itself. That happens once the statements after the box have run; if they (or the
// code during the box) have hidden or unloaded the window, nothing is activated here: the
// program's own rules say where the user goes on. A window they show or bring forward stays
// in front.
//     const forms::ModalOwner owner;       // before the box is made
//     QMessageBox box(owner.window());     // ... box.exec();
#include <QPointer>
#include <QWidget>

class QWindow;

namespace forms {

class ModalOwner {
public:
    ModalOwner();  // the program's active window now
    ~ModalOwner(); // activates it again soon, if it is still shown then
    ModalOwner(const ModalOwner&) = delete;
    ModalOwner& operator=(const ModalOwner&) = delete;

    // Once, before the first window is made: a click into a window makes that window the one
    // the user works in at once, though the desktop activates it a moment later.
    static void watchClicks();

    // The window the box belongs to; null when none of the program's windows is active.
    QWidget* window() const { return m_window; }
    // Places `box`, a window of its own, above the owner while it is shown (call it before
    // the box shows, after its frame is set).
    void standAbove(QWidget& box);

private:
    QPointer<QWidget> m_window;
    QPointer<QWindow> m_box;
};

} // namespace forms
