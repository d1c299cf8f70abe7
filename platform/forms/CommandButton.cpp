#include "platform/forms/CommandButton.h"

#include <QKeyEvent>

namespace forms {

CommandButton::CommandButton(QWidget* parent, int left, int top, int width, int height,
                             const QString& caption)
    : Control(parent, left, top, width, height) {
    setText(caption);
    setAutoDefault(false);
    events().watch(this);
    connect(this, &QPushButton::clicked, this, [this] {
        if (onClick)
            onClick();
    });
}

// Enter on a focused button presses it, as in the programs' dialogs.
void CommandButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace forms
