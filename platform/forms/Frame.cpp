/*
 * Sets up a captioned group box that hands its event watcher the address of onClick.
 */
#include "platform/forms/Frame.h"

namespace forms {

Frame::Frame(QWidget* parent, int left, int top, int width, int height, const QString& caption)
    : Control(parent, left, top, width, height) {
    setTitle(caption);
    events().watch(this, ControlEvents::Mouse);
    events().setMouseClick(&onClick);
}

} // namespace forms
