#include "platform/forms/OptionButton.h"

namespace forms {

OptionButton::OptionButton(QWidget* parent, int left, int top, int width, int height,
                           const QString& caption)
    : Control(parent, left, top, width, height) {
    setText(caption);
    events().watch(this);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on && onClick)
            onClick();
    });
}

void OptionButton::setValue(bool value) {
    if (value || !isChecked()) {
        setChecked(value);
        return;
    }
    // Qt keeps one of a group chosen; code may leave none chosen.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

} // namespace forms
