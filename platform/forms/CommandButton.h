#pragma once
// A command button. Click runs for a mouse click, Space or Enter on the button, and for
// click() from code (the design's "Value = True").
#include "platform/forms/Control.h"

#include <functional>
#include <QPushButton>

namespace forms {

class CommandButton : public Control<QPushButton> {
public:
    CommandButton(QWidget* parent, int left, int top, int width, int height,
                  const QString& caption = QString());

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    std::function<void()> onClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace forms
