/*
 * Draws a wrapping plain-text caption and maps the numeric alignment, border and back styles onto
 * QLabel's settings. The caption and alignment are also kept as given, since what QLabel holds is
 * already converted.
 */
#include "platform/forms/Label.h"

namespace forms {

namespace {
QString withoutAccessMarks(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after a mark is copied unexamined, so "a&&b" shows "a&b"; a lone "&" at
        // the very end is kept.
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
        }
        shown += caption.at(i);
    }
    return shown;
}
} // namespace

Label::Label(QWidget* parent, int left, int top, int width, int height, const QString& caption)
    : Control(parent, left, top, width, height) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(vbLeftJustify);
    setAutoFillBackground(true);
    setCaption(caption);
    events().watch(this);
    events().setMouseClick(&onClick);
}

void Label::setCaption(const QString& caption) {
    m_caption = caption;
    setText(withoutAccessMarks(caption));
}

void Label::setAlignment(int alignment) {
    m_alignment = alignment;
    const Qt::Alignment h = alignment == vbRightJustify ? Qt::AlignRight
                            : alignment == vbCenter     ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
    // The qualifier is needed: Label's own setAlignment(int) hides QLabel's, and an unqualified
    // call would come back here.
    QLabel::setAlignment(h | Qt::AlignTop);
}

void Label::setBorderStyle(int style) {
    setFrameStyle(style == vbFixedSingle ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    setLineWidth(1);
}

void Label::setBackStyle(int style) {
    setAutoFillBackground(style == vbOpaque);
}

} // namespace forms
