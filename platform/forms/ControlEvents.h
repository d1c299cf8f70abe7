#pragma once
// Turns the Qt events of a control's widgets into its designed events, by the rules in
// ControlHandlers.h. Installed on every widget of a control that takes keys, focus or the
// mouse (a text box's editor, a list's viewport).
#include "platform/forms/ControlHandlers.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QMouseEvent;

namespace forms {

class ControlEvents : public QObject {
public:
    enum Kinds : unsigned { Keys = 1, Focus = 2, Mouse = 4, All = 7 };

    // `surface` is the control: mouse positions are given from its top-left corner.
    ControlEvents(ControlHandlers& handlers, QWidget* surface);
    void watch(QWidget* target, unsigned kinds = All);
    // Controls whose Click is a click of the mouse on them (labels, pictures, frames).
    void setMouseClick(std::function<void()>* click) { m_click = click; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QWidget* target, QKeyEvent* event);
    bool keyRelease(QKeyEvent* event);
    bool focus(QWidget* target, QEvent* event);
    bool mouse(QWidget* target, QMouseEvent* event);
    unsigned kindsOf(const QObject* watched) const;

    ControlHandlers& m_handlers;
    QWidget* m_surface;
    std::function<void()>* m_click = nullptr;
    std::vector<std::pair<QPointer<QWidget>, unsigned>> m_watched;
    bool m_redelivering = false;
    bool m_pressedInside = false;
};

} // namespace forms
