#include "platform/forms/CheckBox.h"

namespace forms {

CheckBox::CheckBox(QWidget* parent, int left, int top, int width, int height,
                   const QString& caption)
    : Control(parent, left, top, width, height) {
    setBackColor(vbButtonFace);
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

void CheckBox::setBackColor(long colour) {
    Control::setBackColor(colour);
    // A check box fills its background with the button colour; its box is drawn in the base
    // colour, which stays the window background's.
    QPalette p = palette();
    p.setColor(QPalette::Button, vbColor(colour));
    p.setColor(QPalette::Base, vbColor(vbWindowBackground));
    setPalette(p);
}

} // namespace forms
