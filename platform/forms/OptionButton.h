#pragma once
// An option button; those in one container exclude each other. Click runs when the button
// becomes the chosen one, whether the user chose it or code set its Value.
#include "platform/forms/Control.h"

#include <functional>
#include <QRadioButton>

namespace forms {

class OptionButton : public Control<QRadioButton> {
public:
    OptionButton(QWidget* parent, int left, int top, int width, int height,
                 const QString& caption = QString());

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    bool Value() const { return isChecked(); }
    void setValue(bool value);

    std::function<void()> onClick;
};

} // namespace forms
