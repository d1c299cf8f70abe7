#pragma once
// A label. Its caption wraps inside its width; "&" marks an access letter and is not shown
// ("&&" shows one "&"). Click is a click of the mouse on it.
#include "platform/forms/Control.h"

#include <functional>
#include <QLabel>

namespace forms {

class Label : public Control<QLabel> {
public:
    enum AlignmentValue { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
    enum BorderStyleValue { vbBSNone = 0, vbFixedSingle = 1 };
    enum BackStyleValue { vbTransparent = 0, vbOpaque = 1 };

    Label(QWidget* parent, int left, int top, int width, int height,
          const QString& caption = QString());

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    int BorderStyle() const { return frameShape() == QFrame::NoFrame ? vbBSNone : vbFixedSingle; }
    void setBorderStyle(int style);
    void setBackStyle(int style); // transparent shows the container through it

    std::function<void()> onClick;

private:
    QString m_caption;
    int m_alignment = vbLeftJustify;
};

} // namespace forms
