#pragma once
// An image: a picture without a container, drawn at its natural size or stretched to the
// control.
#include "platform/forms/Control.h"

#include <functional>
#include <QLabel>
#include <QPixmap>

namespace forms {

class Image : public Control<QLabel> {
public:
    enum BorderStyleValue { vbBSNone = 0, vbFixedSingle = 1 };

    Image(QWidget* parent, int left, int top, int width, int height);

    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    bool Stretch() const { return hasScaledContents(); }
    void setStretch(bool stretch) { setScaledContents(stretch); }
    void setBorderStyle(int style);

    std::function<void()> onClick;

private:
    QPixmap m_picture;
};

} // namespace forms
