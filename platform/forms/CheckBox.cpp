/*
 * Translates between a Qt check state and the values 0, 1 and 2, and turns a change of state, by a
 * click or by setValue, into a call of onClick.
 */
#include "platform/forms/CheckBox.h"

namespace forms {

CheckBox::CheckBox(QWidget* parent, int left, int top, int width, int height,
                   const QString& caption)
    : Control(parent, left, top, width, height) {
    setText(caption);
    events().watch(this);
    connect(this, &QCheckBox::stateChanged, this, [this] {
        if (onClick)
            onClick();
    });
}

int CheckBox::Value() const {
    switch (checkState()) {
    case Qt::Checked:
        return vbChecked;
    case Qt::PartiallyChecked:
        return vbGrayed;
    default:
        return vbUnchecked;
    }
}

void CheckBox::setValue(int value) {
    if (value < vbUnchecked || value > vbGrayed)
        vb::raise(380);
    // Setting the state already shown emits no stateChanged, so onClick does not run.
    setCheckState(value == vbChecked  ? Qt::Checked
                  : value == vbGrayed ? Qt::PartiallyChecked
                                      : Qt::Unchecked);
}

} // namespace forms
