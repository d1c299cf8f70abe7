/*
 * Gives a push button its Esc and Enter keys through window-wide QShortcut objects. Those objects
 * are themselves the Cancel and Default settings: the getters only ask whether they exist. A
 * shortcut leads through pressByKey to click(), so key and mouse presses both end in onClick.
 * Enter on a focused button takes another path, through event() and keyPressEvent().
 */
#include "platform/forms/CommandButton.h"

#include <QKeyEvent>
#include <QShortcut>

namespace forms {

namespace {

// The keypad's Enter carries KeypadModifier, which is ignored; Shift+Enter or Ctrl+Enter does not
// count.
bool isEnter(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

CommandButton::CommandButton(QWidget* parent, int left, int top, int width, int height,
                             const QString& caption)
    : Control(parent, left, top, width, height) {
    setText(caption);
    // In a dialog Qt would otherwise make an auto-default button the default one when it takes the
    // focus.
    setAutoDefault(false);
    events().watch(this);
    connect(this, &QPushButton::clicked, this, [this] {
        if (onClick)
            onClick();
    });
}

void CommandButton::pressByKey() {
    // click() already ignores a disabled button but would still press a hidden one.
    if (isEnabled() && isVisible())
        click();
}

void CommandButton::setCancel(bool on) {
    if (on == Cancel())
        return;
    if (!on) {
        delete m_cancel;
        m_cancel = nullptr;
        return;
    }
    // Two window shortcuts on one key are ambiguous and Qt activates neither, so the others are
    // removed before this one is created.
    for (CommandButton* other : window()->findChildren<CommandButton*>())
        if (other != this)
            other->setCancel(false);
    m_cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_cancel->setContext(Qt::WindowShortcut);
    connect(m_cancel, &QShortcut::activated, this, [this] { pressByKey(); });
}

void CommandButton::setDefault(bool on) {
    if (on == Default())
        return;
    QPushButton::setDefault(on); // the default button's heavier frame
    if (!on) {
        for (QShortcut* s : m_default)
            delete s;
        m_default.clear();
        return;
    }
    for (CommandButton* other : window()->findChildren<CommandButton*>())
        if (other != this)
            other->setDefault(false);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* s = new QShortcut(QKeySequence(key), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this] { pressByKey(); });
        m_default.push_back(s);
    }
}

// A focused button keeps its own Enter from the window's Default button.
bool CommandButton::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && isEnter(static_cast<QKeyEvent*>(event))) {
        // An accepted override makes Qt deliver Enter as a normal key press instead of firing the
        // Default button's shortcut.
        event->accept();
        return true;
    }
    return QPushButton::event(event);
}

// Enter on a focused button presses it, as in the programs' dialogs.
void CommandButton::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event)) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace forms
