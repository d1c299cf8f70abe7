/*
 * Shows a picture from its control's top-left corner, keeping a copy in m_picture for Picture() to
 * return.
 */
#include "platform/forms/Image.h"

namespace forms {

Image::Image(QWidget* parent, int left, int top, int width, int height)
    : Control(parent, left, top, width, height) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    events().watch(this, ControlEvents::Mouse);
    events().setMouseClick(&onClick);
}

void Image::setPicture(const QPixmap& picture) {
    m_picture = picture;
    setPixmap(picture);
}

void Image::setBorderStyle(int style) {
    // Every style but vbFixedSingle removes the border.
    setFrameStyle(style == vbFixedSingle ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

} // namespace forms
