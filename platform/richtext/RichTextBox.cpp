#include "platform/richtext/RichTextBox.h"

#include "platform/forms/KeyCodes.h"
#include "platform/forms/Twips.h"
#include "platform/richtext/RtfReader.h"

#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextDocument>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace forms {

namespace {
// A long list lives in many small pieces; once it is gone, the pages it held go back to the
// system, so a box that shows a new list every few minutes does not grow over the days.
void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace

RichTextBox::RichTextBox(QWidget* parent, int left, int top, int width, int height)
    : Control<QTextEdit>(parent, left, top, width, height) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    events().watch(this, ControlEvents::Keys | ControlEvents::Focus);
    events().watch(viewport(), ControlEvents::Mouse);
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        if (onSelChange)
            onSelChange();
    });
}

void RichTextBox::setTextRTF(const QString& rtf) {
    if (rtf == m_rtf)
        return;
    m_rtf = rtf;
    {
        // A whole new content is one change, not one per piece the reader inserts. It is
        // read into a document of its own, laid out once when shown; the old one goes with
        // all it had grown to hold.
        const QSignalBlocker blocker(this);
        auto* next = new QTextDocument(this);
        next->setUndoRedoEnabled(false);
        next->setDefaultFont(font());
        richtext::readRtf(rtf, next, installedFamily);
        QTextDocument* old = document();
        const bool ours = old && old->parent() == this; // the first one goes with setDocument
        setDocument(next);
        if (ours) {
            delete old;
            releaseFreedMemory();
        }
    }
    if (onChange)
        onChange();
}

void RichTextBox::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown) {
        const int button = buttonsOf(event->button());
        const int shift = shiftOf(event->modifiers());
        const QPoint p = viewport()->mapTo(this, event->position().toPoint());
        const QPointer<RichTextBox> alive(this);
        onMouseDown(button, shift, pixelsToTwips(p.x()), pixelsToTwips(p.y()));
        if (!alive)
            return;
    }
    QTextEdit::mousePressEvent(event);
}

} // namespace forms
