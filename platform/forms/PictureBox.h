#pragma once
// A picture box: a container with a border that shows a picture at its top-left corner.
// Controls made inside it take their geometry from its inner top-left corner.
#include "platform/forms/Control.h"

#include <functional>
#include <QFrame>
#include <QPixmap>

namespace forms {

class PictureBox : public Control<QFrame> {
public:
    enum BorderStyleValue { vbBSNone = 0, vbFixedSingle = 1 };

    PictureBox(QWidget* parent, int left, int top, int width, int height);

    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    int BorderStyle() const { return frameShape() == QFrame::NoFrame ? vbBSNone : vbFixedSingle; }
    void setBorderStyle(int style);

    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace forms
