/*
 * Translates Qt's key and mouse state into the numeric codes of the forms' handlers, and works out
 * what a typed character does to a text. keyCodeOf names the key and keyAsciiOf the character, so
 * Delete is 46 to the first and 0 to the second. textAfterTyping expects the second kind of code
 * and returns a changed copy. No function here keeps state between calls.
 */
#include "platform/forms/KeyCodes.h"

#include <QKeyEvent>

namespace forms {

int keyCodeOf(const QKeyEvent& event) {
    const int key = event.key();
    // Key_0 to Key_9 equal the character codes 48 to 57, so only the numeric pad's digits are
    // shifted: its 5 gives 96 + 5 = 101.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return event.modifiers() & Qt::KeypadModifier ? 96 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    // Both ranges run without gaps: F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    // Qt reports Shift+Tab as Key_Backtab; it shares Tab's code, and shiftOf tells the two apart.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
        return vbKeyMenu;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Insert:
        return vbKeyInsert;
    case Qt::Key_Delete:
        return vbKeyDelete;
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return event.modifiers() & Qt::KeypadModifier ? 107 : 187;
    case Qt::Key_Minus:
        return event.modifiers() & Qt::KeypadModifier ? 109 : 189;
    case Qt::Key_Period:
        return event.modifiers() & Qt::KeypadModifier ? 110 : 190;
    case Qt::Key_Slash:
        return event.modifiers() & Qt::KeypadModifier ? 111 : 191;
    case Qt::Key_Semicolon:
        return 186;
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_QuoteLeft:
        return 192;
    case Qt::Key_BracketLeft:
        return 219;
    case Qt::Key_Backslash:
        return 220;
    case Qt::Key_BracketRight:
        return 221;
    case Qt::Key_Apostrophe:
        return 222;
    default:
        return 0;
    }
}

int shiftOf(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? vbShiftMask : 0) |
           (modifiers & Qt::ControlModifier ? vbCtrlMask : 0) |
           (modifiers & Qt::AltModifier ? vbAltMask : 0);
}

int buttonsOf(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? vbLeftButton : 0) |
           (buttons & Qt::RightButton ? vbRightButton : 0) |
           (buttons & Qt::MiddleButton ? vbMiddleButton : 0);
}

int keyAsciiOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    const int key = event.key();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier))
        return 0;
    // These keys are settled before the text is read, so Ctrl+Backspace still gives 8.
    switch (key) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0;
    default:
        break;
    }
    // Must come before the text test, which answers 0 for whatever is held with Ctrl. Ctrl+C gives
    // 67 - 65 + 1 = 3.
    if ((mods & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    // UCS-4 yields a character beyond 16 bits as one code instead of half a surrogate pair.
    const QList<uint> text = event.text().toUcs4();
    if (text.isEmpty() || text.front() == 0x7F || (mods & Qt::ControlModifier))
        return 0;
    return static_cast<int>(text.front());
}

QString textAfterTyping(QString text, int selStart, int selLength, int keyAscii, bool multiLine) {
    if (keyAscii == vbKeyBack) {
        if (selLength > 0)
            return text.remove(selStart, selLength);
        if (selStart == 0)
            return text;
        // In "ab\r\n" with the caret at 4 both characters go, leaving "ab". Requiring selStart >=
        // 2 keeps the slice from starting before the text.
        const bool lineBreak =
            multiLine && selStart >= 2 && text.mid(selStart - 2, 2) == QLatin1String("\r\n");
        return text.remove(selStart - (lineBreak ? 2 : 1), lineBreak ? 2 : 1);
    }
    QString typed;
    if (keyAscii == vbKeyReturn && multiLine)
        typed = QStringLiteral("\r\n");
    else if (keyAscii >= vbKeySpace)
        typed = QString::fromUcs4(reinterpret_cast<const char32_t*>(&keyAscii), 1);
    else
        return text;
    // An empty selection makes this an insertion at the caret; "X" over "bc" in "abcd" (start 1,
    // length 2) gives "aXd".
    return text.replace(selStart, selLength, typed);
}

} // namespace forms
