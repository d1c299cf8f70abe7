#pragma once
// A command button. Click runs for a mouse click, Space or Enter on the button, and for
// click() from code (the design's "Value = True").
// Cancel: Esc anywhere in the button's window presses it. Default: Enter presses it, unless
// the focus is on another command button, which takes its own Enter. At most one button of a
// window is its Cancel button and one its Default button: setting one clears the other's.
// A disabled or hidden button is not pressed by its key.
#include "platform/forms/Control.h"

#include <functional>
#include <QPushButton>
#include <vector>

class QShortcut;

namespace forms {

class CommandButton : public Control<QPushButton> {
public:
    CommandButton(QWidget* parent, int left, int top, int width, int height,
                  const QString& caption = QString());

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    bool Cancel() const { return m_cancel != nullptr; }
    void setCancel(bool on);
    bool Default() const { return !m_default.empty(); }
    void setDefault(bool on);

    std::function<void()> onClick;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pressByKey();

    QShortcut* m_cancel = nullptr;
    std::vector<QShortcut*> m_default; // Enter and the keypad's Enter
};

} // namespace forms
