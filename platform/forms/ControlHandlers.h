#pragma once
// The events every control raises, as public members a window sets to its control_Event
// handlers:
//     tbxShdCode.onKeyPress = [this](int& keyAscii) { tbxShdCode_KeyPress(keyAscii); };
// An empty member does nothing. Keys: KeyDown, then KeyPress for a key that types a
// character; each may discard the key by setting its argument to 0, and KeyPress may replace
// the character by another. A key discarded by either does not reach the control, and KeyPress
// runs even when KeyDown discarded the key. MouseUp runs once the control has taken the release
// (a check box has its new value).
#include <functional>

namespace forms {

struct ControlHandlers {
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    std::function<void(int& keyCode, int shift)> onKeyDown;
    std::function<void(int& keyAscii)> onKeyPress;
    std::function<void(int& keyCode, int shift)> onKeyUp;
    // Pointer position in twips from the control's top-left corner.
    std::function<void(int button, int shift, int x, int y)> onMouseMove;
    // A button pressed and let go over the control (the button that changed).
    std::function<void(int button, int shift, int x, int y)> onMouseDown;
    std::function<void(int button, int shift, int x, int y)> onMouseUp;
    std::function<void()> onDblClick;
};

} // namespace forms
