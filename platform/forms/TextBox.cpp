#include "platform/forms/TextBox.h"

#include "platform/forms/KeyCodes.h"

#include <algorithm>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QValidator>

namespace forms {

namespace {

// Typing and pasting stop at MaxLength: what does not fit of the characters just put in is
// dropped, as the edit control does. What was there before stays, also a text longer than
// MaxLength that code set; text set by code is never validated.
class MaxLengthValidator : public QValidator {
public:
    MaxLengthValidator(const int& maxLength, const bool& byCode, const QString& before,
                       QObject* parent)
        : QValidator(parent), m_maxLength(maxLength), m_byCode(byCode), m_before(before) {}
    State validate(QString& input, int& pos) const override {
        if (m_byCode || m_maxLength <= 0 || input.size() <= m_maxLength)
            return Acceptable;
        // The characters put in stand between what the text still shares with the one before
        // and the caret.
        int kept = 0;
        while (kept < pos && kept < m_before.size() && input.at(kept) == m_before.at(kept))
            ++kept;
        const int drop = std::min(static_cast<int>(input.size()) - m_maxLength, pos - kept);
        input.remove(pos - drop, drop);
        pos -= drop;
        return Acceptable;
    }

private:
    const int& m_maxLength;
    const bool& m_byCode;
    const QString& m_before;
};

QString normalisedBreaks(QString text) {
    // CR LF goes first; the other way round its CR would become a second LF and one break would
    // turn into two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

TextBox::TextBox(QWidget* parent, int left, int top, int width, int height, unsigned options)
    : Control(parent, left, top, width, height) {
    QWidget* inner = nullptr;
    if (options & MultiLine) {
        m_multi = new QPlainTextEdit(this);
        m_multi->setTabChangesFocus(true);
        m_multi->setVerticalScrollBarPolicy((options & VerticalScrollBar) ? Qt::ScrollBarAlwaysOn
                                                                          : Qt::ScrollBarAlwaysOff);
        m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] { editorChanged(); });
        connect(m_multi->document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int added) {
                    m_lastEdit = {position, added};
                });
        events().watch(m_multi->viewport(), ControlEvents::Mouse);
        inner = m_multi;
    } else {
        m_line = new QLineEdit(this);
        m_line->setValidator(
            new MaxLengthValidator(m_maxLength, m_settingText, m_lastText, m_line));
        connect(m_line, &QLineEdit::textChanged, this, [this] { editorChanged(); });
        inner = m_line;
    }
    inner->setGeometry(rect());
    setFocusProxy(inner);
    events().watch(inner);
    events().setMouseClick(&onClick);
}

TextBox::~TextBox() = default;

QWidget* TextBox::editor() const {
    return m_multi ? static_cast<QWidget*>(m_multi) : static_cast<QWidget*>(m_line);
}

void TextBox::resizeEvent(QResizeEvent* event) {
    editor()->setGeometry(rect());
    Control::resizeEvent(event);
}

QString TextBox::editorText() const {
    return m_multi ? m_multi->toPlainText() : m_line->text();
}

QString TextBox::Text() const {
    const QString shown = editorText();
    if (!m_multi)
        return shown;
    // Untouched, the box gives back the text as code set it, line breaks and all.
    if (m_codeText && shown == m_codeShown)
        return *m_codeText;
    QString text = shown;
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void TextBox::setText(const QString& text) {
    m_settingText = true;
    if (m_multi) {
        m_codeShown = normalisedBreaks(text);
        m_codeText = text;
        m_multi->setPlainText(m_codeShown);
        m_multi->moveCursor(QTextCursor::End);
    } else {
        m_line->setText(text);
    }
    m_settingText = false;
    m_lastEdit = {0, 0}; // code is not held to MaxLength
    editorChanged();
}

// The user's own changes to a multi-line box are cut back to MaxLength here, since the
// editor has no limit of its own: what does not fit of the last insertion is dropped.
void TextBox::limitTyped() {
    // Characters go from the end of the insertion backwards: with a limit of 6, pasting x LF y
    // behind abcd counts 8, and dropping y and then the break, worth 2, leaves abcdx. That is one
    // under the limit, as a break cannot be halved.
    const auto [position, added] = m_lastEdit;
    int excess = static_cast<int>(Text().size()) - m_maxLength;
    if (m_maxLength <= 0 || excess <= 0 || added <= 0)
        return;
    const QString plain = editorText();
    const int end = std::min(position + added, static_cast<int>(plain.size()));
    int drop = 0;
    while (excess > 0 && drop < added && end - drop > 0) {
        excess -= plain.at(end - drop - 1) == QLatin1Char('\n') ? 2 : 1; // a line break is CR LF
        ++drop;
    }
    QTextCursor cursor(m_multi->document());
    cursor.setPosition(end - drop);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // The removal raises textChanged again; the flag keeps that from entering editorChanged a
    // second time, and the outer call goes on to read the shortened text.
    m_settingText = true;
    cursor.removeSelectedText();
    m_settingText = false;
}

void TextBox::editorChanged() {
    if (m_settingText)
        return;
    if (m_multi)
        limitTyped();
    const QString text = Text();
    // An insertion that was cut back entirely leaves the text as it was, and so runs no onChange.
    if (text == m_lastText)
        return;
    // Stored before onChange runs, so a handler that calls setText is compared with the current
    // text.
    m_lastText = text;
    if (onChange)
        onChange();
}

// A negative length becomes 0, no limit. Text already in the box is not cut here; the limit is
// applied when the user next edits.
void TextBox::setMaxLength(int length) {
    m_maxLength = std::max(0, length);
}

namespace {

// How many characters of the text the line break at `at` takes: CR LF two, CR or LF alone one,
// and any other character one.
int widthAt(const QString& text, int at) {
    return text.at(at) == QLatin1Char('\r') && at + 1 < text.size() &&
                   text.at(at + 1) == QLatin1Char('\n')
               ? 2
               : 1;
}

} // namespace

// Each line break of Text() is one character of the editor, whatever it is written with.
int TextBox::toTextPos(int editorPos) const {
    if (!m_multi)
        return editorPos;
    const QString text = Text();
    int pos = 0;
    for (int shown = 0; shown < editorPos && pos < text.size(); ++shown)
        pos += widthAt(text, pos);
    return pos;
}

int TextBox::toEditorPos(int textPos) const {
    if (!m_multi)
        return std::clamp(textPos, 0, static_cast<int>(m_line->text().size()));
    const QString text = Text();
    int pos = 0, shown = 0;
    while (pos < text.size()) {
        const int width = widthAt(text, pos);
        if (pos + width > textPos)
            break;
        pos += width;
        ++shown;
    }
    return shown;
}

int TextBox::SelStart() const {
    if (m_multi)
        return toTextPos(m_multi->textCursor().selectionStart());
    return m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
}

int TextBox::SelLength() const {
    if (m_multi) {
        const QTextCursor c = m_multi->textCursor();
        // Each end is converted by itself, since breaks inside the selection count twice: editor
        // positions 1 to 4 of ab LF cd become 1 to 5, a length of 4.
        return toTextPos(c.selectionEnd()) - toTextPos(c.selectionStart());
    }
    return static_cast<int>(m_line->selectedText().size());
}

QString TextBox::SelText() const {
    const int start = SelStart();
    return Text().mid(start, SelLength());
}

void TextBox::setSelStart(int start) {
    if (start < 0)
        vb::raise(380);
    if (m_multi) {
        QTextCursor c = m_multi->textCursor();
        c.setPosition(toEditorPos(start));
        m_multi->setTextCursor(c);
    } else {
        m_line->setCursorPosition(toEditorPos(start));
    }
}

// Since setSelStart drops the selection, a caller sets the start first and the length after it. A
// length past the end selects up to the end.
void TextBox::setSelLength(int length) {
    if (length < 0)
        vb::raise(380);
    const int start = SelStart();
    if (m_multi) {
        QTextCursor c = m_multi->textCursor();
        c.setPosition(toEditorPos(start));
        c.setPosition(toEditorPos(start + length), QTextCursor::KeepAnchor);
        m_multi->setTextCursor(c);
    } else {
        const int end = toEditorPos(start + length);
        m_line->setSelection(start, end - start);
    }
}

void TextBox::setSelText(const QString& text) {
    if (m_multi) {
        QTextCursor c = m_multi->textCursor();
        c.insertText(normalisedBreaks(text));
        m_multi->setTextCursor(c);
    } else {
        m_line->insert(text);
    }
}

QString TextBox::textAfterKey(int keyAscii) const {
    return textAfterTyping(Text(), SelStart(), SelLength(), keyAscii, m_multi != nullptr);
}

bool TextBox::Locked() const {
    return m_multi ? m_multi->isReadOnly() : m_line->isReadOnly();
}

void TextBox::setLocked(bool locked) {
    if (m_multi)
        m_multi->setReadOnly(locked);
    else
        m_line->setReadOnly(locked);
}

void TextBox::setAlignment(int alignment) {
    m_alignment = alignment;
    // Values other than the two tested align left, though Alignment() still returns the value
    // given.
    const Qt::Alignment a = alignment == vbRightJustify ? Qt::AlignRight
                            : alignment == vbCenter     ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
    if (m_line) {
        m_line->setAlignment(a | Qt::AlignVCenter);
        return;
    }
    QTextOption option = m_multi->document()->defaultTextOption();
    option.setAlignment(a);
    m_multi->document()->setDefaultTextOption(option);
}

void TextBox::setPasswordChar(QChar mask) {
    // What counts is whether the mask is null; the character drawn is Qt's choice, and Text()
    // still returns the real text. A multi-line box ignores the call.
    if (m_line)
        m_line->setEchoMode(mask.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

} // namespace forms
