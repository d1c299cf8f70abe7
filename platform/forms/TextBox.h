#pragma once
// A text box: one line (QLineEdit) or several (QPlainTextEdit), chosen when it is made.
// Text, SelStart and SelLength count as the programs count: a line break of a multi-line box
// is CR LF, two characters, once the user has changed the text; until then the text reads as
// code set it, each break as it was written (CR, LF or CR LF). MaxLength limits what the user
// types or pastes, never what code sets: a longer text set by code stays whole, and typing
// into it adds nothing. Change runs for every change of the text, typed or set by code.
// Setting Text leaves the caret at its end, where the programs' key filters expect the next
// key. Click is a click of the mouse on it.
#include "platform/forms/Control.h"

#include <functional>
#include <optional>
#include <utility>

class QLineEdit;
class QPlainTextEdit;

namespace forms {

class TextBox : public Control<QWidget> {
public:
    enum Options : unsigned { SingleLine = 0, MultiLine = 1, VerticalScrollBar = 2 };
    enum AlignmentValue { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

    TextBox(QWidget* parent, int left, int top, int width, int height,
            unsigned options = SingleLine);
    ~TextBox() override;

    QString Text() const;
    void setText(const QString& text); // CR, CR LF or LF break the lines of a multi-line box

    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length); // 0: no limit

    int SelStart() const;
    void setSelStart(int start); // places the caret, nothing selected
    int SelLength() const;
    void setSelLength(int length); // selects from SelStart
    QString SelText() const;
    void setSelText(const QString& text); // replaces the selection, caret behind it

    // The text that would result if the key were typed now, replacing the selection
    // (Backspace deletes it, or the character before the caret). What key filters test.
    QString textAfterKey(int keyAscii) const;

    bool Locked() const;
    void setLocked(bool locked);
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    void setPasswordChar(QChar mask); // a null character shows the text

    bool isMultiLine() const { return m_multi != nullptr; }
    QWidget* editor() const; // the Qt widget that takes the keys

    std::function<void()> onChange;
    std::function<void()> onClick;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString editorText() const; // lines joined by LF
    int toTextPos(int editorPos) const;
    int toEditorPos(int textPos) const;
    void editorChanged();
    void limitTyped();

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    int m_maxLength = 0;
    int m_alignment = vbLeftJustify;
    QString m_lastText;
    std::optional<QString> m_codeText; // a multi-line text as code set it
    QString m_codeShown;               // the same with its breaks as the editor holds them
    bool m_settingText = false;
    std::pair<int, int> m_lastEdit{0, 0}; // position and length of the last insertion
};

} // namespace forms
