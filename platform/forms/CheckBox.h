#pragma once
// A check box. Value 0 unchecked, 1 checked, 2 grey; Click runs whenever the value changes,
// whether the user clicked or code set it. It paints its own BackColor behind its box and
// caption, the button face unless the window says otherwise, whatever its container shows;
// the box itself stays white.
#include "platform/forms/Control.h"

#include <functional>
#include <QCheckBox>

namespace forms {

class CheckBox : public Control<QCheckBox> {
public:
    enum ValueKind { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

    CheckBox(QWidget* parent, int left, int top, int width, int height,
             const QString& caption = QString());

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    int Value() const;
    void setValue(int value); // error 380 outside 0 to 2
    void setBackColor(long colour);

    std::function<void()> onClick;
};

} // namespace forms
