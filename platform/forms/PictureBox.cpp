#include "platform/forms/PictureBox.h"

#include <QPainter>

namespace forms {

PictureBox::PictureBox(QWidget* parent, int left, int top, int width, int height)
    : Control(parent, left, top, width, height) {
    setBorderStyle(vbFixedSingle);
    setBackColor(vbButtonFace);
    events().watch(this);
    events().setMouseClick(&onClick);
}

void PictureBox::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void PictureBox::setBorderStyle(int style) {
    setFrameStyle(style == vbFixedSingle ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    setLineWidth(style == vbFixedSingle ? 2 : 0);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!m_picture.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(contentsRect().topLeft(), m_picture);
    }
}

} // namespace forms
