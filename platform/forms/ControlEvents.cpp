#include "platform/forms/ControlEvents.h"

#include "platform/forms/KeyCodes.h"
#include "platform/forms/Twips.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace forms {

ControlEvents::ControlEvents(ControlHandlers& handlers, QWidget* surface)
    : m_handlers(handlers), m_surface(surface) {}

void ControlEvents::watch(QWidget* target, unsigned kinds) {
    m_watched.emplace_back(target, kinds);
    if (kinds & Mouse) {
        target->setMouseTracking(true);
        // A control's mouse events are its own: the form or frame under it must not see
        // them as well, as Qt would pass on what the control leaves unhandled.
        target->setAttribute(Qt::WA_NoMousePropagation);
    }
    target->installEventFilter(this);
}

unsigned ControlEvents::kindsOf(const QObject* watched) const {
    for (const auto& [w, kinds] : m_watched)
        if (w == watched)
            return kinds;
    return 0;
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* event) {
    if (m_redelivering)
        return false;
    const unsigned kinds = kindsOf(watched);
    auto* target = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        return (kinds & Keys) && keyPress(target, static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        return (kinds & Keys) && keyRelease(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        return (kinds & Focus) && focus(target, event);
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return (kinds & Mouse) && mouse(target, static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

namespace {

// The key event that types `keyAscii` in place of the key pressed.
QKeyEvent replacementFor(const QKeyEvent& original, int keyAscii) {
    Qt::KeyboardModifiers mods = original.modifiers() & ~(Qt::ControlModifier | Qt::AltModifier);
    int key = Qt::Key_unknown;
    QString text;
    switch (keyAscii) {
    case vbKeyBack:
        key = Qt::Key_Backspace;
        break;
    case vbKeyReturn:
        key = Qt::Key_Return;
        break;
    case vbKeyEscape:
        key = Qt::Key_Escape;
        break;
    default:
        if (keyAscii >= 1 && keyAscii <= 26) {
            key = Qt::Key_A + keyAscii - 1;
            mods |= Qt::ControlModifier;
        } else {
            text = QString::fromUcs4(reinterpret_cast<const char32_t*>(&keyAscii), 1);
            const QChar upper = text.at(0).toUpper();
            if (upper.unicode() < 0x80 && upper.isLetterOrNumber())
                key = upper.unicode();
        }
    }
    if (text.isEmpty() && keyAscii < 32)
        text = QChar(keyAscii);
    return QKeyEvent(QEvent::KeyPress, key, mods, text, original.isAutoRepeat());
}

} // namespace

bool ControlEvents::keyPress(QWidget* target, QKeyEvent* event) {
    // Tab moves between controls as in a dialog; the controls never see it.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return false;
    // A handler may close the window and take this control with it.
    const QPointer<ControlEvents> alive(this);
    bool reaches = true;
    int keyCode = keyCodeOf(*event);
    if (m_handlers.onKeyDown && keyCode != 0) {
        m_handlers.onKeyDown(keyCode, shiftOf(event->modifiers()));
        if (!alive)
            return true;
        reaches = keyCode != 0;
    }
    const int typed = keyAsciiOf(*event);
    int keyAscii = typed;
    if (typed != 0 && m_handlers.onKeyPress) {
        m_handlers.onKeyPress(keyAscii);
        if (!alive)
            return true;
        reaches = reaches && keyAscii != 0;
    }
    if (!reaches || keyAscii == typed)
        return !reaches;
    QKeyEvent replacement = replacementFor(*event, keyAscii);
    m_redelivering = true;
    QCoreApplication::sendEvent(target, &replacement);
    if (alive)
        m_redelivering = false;
    return true;
}

bool ControlEvents::keyRelease(QKeyEvent* event) {
    if (!m_handlers.onKeyUp || event->isAutoRepeat() || event->key() == Qt::Key_Tab ||
        event->key() == Qt::Key_Backtab)
        return false;
    int keyCode = keyCodeOf(*event);
    if (keyCode == 0)
        return false;
    const QPointer<ControlEvents> alive(this);
    m_handlers.onKeyUp(keyCode, shiftOf(event->modifiers()));
    return !alive || keyCode == 0;
}

bool ControlEvents::focus(QWidget* target, QEvent* event) {
    // Focus that leaves for a menu or another window, or comes back from one, stays with the
    // control as far as the program is concerned; a hidden window's controls have none.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
        !m_surface->window()->isVisible())
        return false;
    const auto& handler =
        event->type() == QEvent::FocusIn ? m_handlers.onGotFocus : m_handlers.onLostFocus;
    if (!handler)
        return false;
    // The handler runs once the widget has taken the change (a text box has placed its caret),
    // so what it sets stands.
    const QPointer<ControlEvents> alive(this);
    m_redelivering = true;
    QCoreApplication::sendEvent(target, event);
    if (!alive)
        return true;
    m_redelivering = false;
    handler();
    return true;
}

bool ControlEvents::mouse(QWidget* target, QMouseEvent* event) {
    const QPoint at = target->mapTo(m_surface->window(), event->position().toPoint()) -
                      m_surface->mapTo(m_surface->window(), QPoint(0, 0));
    const QPointer<ControlEvents> alive(this);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (m_handlers.onMouseMove)
            m_handlers.onMouseMove(buttonsOf(event->buttons()), shiftOf(event->modifiers()),
                                   pixelsToTwips(at.x()), pixelsToTwips(at.y()));
        break;
    case QEvent::MouseButtonPress:
        m_pressedInside = event->button() == Qt::LeftButton;
        if (m_handlers.onMouseDown)
            m_handlers.onMouseDown(buttonsOf(event->button()), shiftOf(event->modifiers()),
                                   pixelsToTwips(at.x()), pixelsToTwips(at.y()));
        break;
    case QEvent::MouseButtonRelease: {
        // MouseUp sees what the release did (a check box has its new value).
        const bool delivered = bool(m_handlers.onMouseUp);
        if (delivered) {
            m_redelivering = true;
            QCoreApplication::sendEvent(target, event);
            if (!alive)
                return true;
            m_redelivering = false;
        }
        if (m_pressedInside && event->button() == Qt::LeftButton && m_click && *m_click &&
            m_surface->rect().contains(at)) {
            m_pressedInside = false;
            (*m_click)();
            if (!alive)
                return true;
        }
        if (m_handlers.onMouseUp)
            m_handlers.onMouseUp(buttonsOf(event->button()), shiftOf(event->modifiers()),
                                 pixelsToTwips(at.x()), pixelsToTwips(at.y()));
        return !alive || delivered;
    }
    case QEvent::MouseButtonDblClick:
        if (m_handlers.onDblClick)
            m_handlers.onDblClick();
        break;
    default:
        break;
    }
    return !alive;
}

} // namespace forms
