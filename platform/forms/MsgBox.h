#pragma once
// The one message-box function of the programs, with the designed arguments and answer
// codes, and the seam through which tests record and answer every box.
#include <functional>
#include <QString>

namespace vb {

// Buttons (low nibble), icons and answer codes as the programs use them.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

struct MsgBoxCall {
    QString prompt;         // line breaks as the caller wrote them (CR, CR LF)
    int buttons = vbOKOnly; // buttons + icon + default-button flags
    QString title;
};

// Shows a modal box and returns the code of the button pressed. Line breaks may be CR, CR LF
// or LF. An empty title shows the program's name. Esc or the close box answer Cancel where
// there is one and OK on a box with OK alone; a Yes/No or Abort/Retry/Ignore box cannot be
// closed without choosing a button.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// Tests: every box goes to the responder instead of the screen; it returns the answer. A
// program started by a test with KV_MSGBOX_LOG set shows no box: each is answered with its
// default button and written to the file named.
using MsgBoxResponder = std::function<int(const MsgBoxCall&)>;
void setMsgBoxResponder(MsgBoxResponder responder); // empty restores real boxes

} // namespace vb
