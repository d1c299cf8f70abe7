#pragma once
// Key codes, shift states and character codes as the forms' key handlers see them.
#include <QString>
#include <Qt>

class QKeyEvent;

namespace forms {

inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyShift = 16;
inline constexpr int vbKeyControl = 17;
inline constexpr int vbKeyMenu = 18;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeySpace = 32;
inline constexpr int vbKeyPageUp = 33;
inline constexpr int vbKeyPageDown = 34;
inline constexpr int vbKeyEnd = 35;
inline constexpr int vbKeyHome = 36;
inline constexpr int vbKeyLeft = 37;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyRight = 39;
inline constexpr int vbKeyDown = 40;
inline constexpr int vbKeyInsert = 45;
inline constexpr int vbKeyDelete = 46;
inline constexpr int vbKeyF1 = 112;

// Shift argument of KeyDown and MouseMove.
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// Button argument of MouseMove.
inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;

// The KeyDown code of a key: letters and digits by their upper-case character, the numeric
// pad's digits 96 to 105, function keys from 112; 0 for a key the forms have no code for.
int keyCodeOf(const QKeyEvent& event);
int shiftOf(Qt::KeyboardModifiers modifiers);
int buttonsOf(Qt::MouseButtons buttons);
// The KeyPress character of a key (its Unicode code; Backspace 8, Enter 13, Esc 27, Ctrl with
// a letter 1 to 26); 0 for a key that types no character (arrows, Delete, Alt combinations).
int keyAsciiOf(const QKeyEvent& event);

// The text that typing the character would leave, over the selection from `selStart` of
// `selLength` characters: Backspace deletes the selection, or the character before the caret
// (a CR LF as one); Enter breaks the line where `multiLine` has lines, else it types nothing,
// as do the other control characters.
QString textAfterTyping(QString text, int selStart, int selLength, int keyAscii, bool multiLine);

} // namespace forms
