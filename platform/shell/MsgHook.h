#pragma once
// The message-hook control: attached to a window, it intercepts the window messages it is
// told to and raises its Message event for each. Our windows have no window procedure, so
// the messages the stand-in sends to a window (the tray icon's callback) reach the window's
// code only through a hook.
#include "platform/forms/WindowList.h"

#include <QObject>
#include <QSet>
#include <QString>

namespace win {

using WPARAM = quintptr;
using LPARAM = qintptr;

inline constexpr unsigned WM_MOUSEMOVE = 0x200;
inline constexpr unsigned WM_LBUTTONDOWN = 0x201;
inline constexpr unsigned WM_LBUTTONUP = 0x202;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x203;
inline constexpr unsigned WM_RBUTTONDOWN = 0x204;
inline constexpr unsigned WM_RBUTTONUP = 0x205;
inline constexpr unsigned WM_RBUTTONDBLCLK = 0x206;
inline constexpr unsigned WM_MBUTTONDOWN = 0x207;
inline constexpr unsigned WM_MBUTTONUP = 0x208;

// Hands a message to every hook of this process attached to the window that intercepts it.
// Returns true when at least one did.
bool deliverMessage(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam);

} // namespace win

namespace forms {

class MsgHook : public QObject {
    Q_OBJECT
public:
    explicit MsgHook(const QString& name, QObject* parent = nullptr);
    ~MsgHook() override;

    win::HWND HwndHook() const { return m_hwnd; }
    void setHwndHook(win::HWND hwnd) { m_hwnd = hwnd; }
    // Message(n) = True / False: whether message n is intercepted.
    bool isIntercepted(unsigned message) const { return m_messages.contains(message); }
    void setMessage(unsigned message, bool intercept);

signals:
    void Message(unsigned message, win::WPARAM wParam, win::LPARAM lParam);

private:
    win::HWND m_hwnd = 0;
    QSet<unsigned> m_messages;
};

} // namespace forms
