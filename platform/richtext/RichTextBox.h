#pragma once
// The rich-text box: shows the RTF a program gives it, read through our own reader, with
// the designed font names shown in their installed stand-ins. The user can scroll and
// select but not change the text.
#include "platform/forms/Control.h"

#include <functional>
#include <QString>
#include <QTextEdit>

namespace forms {

class RichTextBox : public Control<QTextEdit> {
public:
    RichTextBox(QWidget* parent, int left, int top, int width, int height);

    // The RTF text as last given; setting it replaces the whole content at once and raises
    // Change when the text differs from the one shown.
    QString TextRTF() const { return m_rtf; }
    void setTextRTF(const QString& rtf);
    QString Text() const { return toPlainText(); }

    std::function<void()> onChange;
    std::function<void()> onSelChange;
    // Button 1 left, 2 right, 4 middle; position in twips from the box's top-left corner.
    std::function<void(int button, int shift, int x, int y)> onMouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_rtf;
};

} // namespace forms
