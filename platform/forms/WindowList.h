#pragma once
// The machine-wide list of top-level windows behind GetDesktopWindow/GetWindow: each
// process publishes its windows (handle, class, caption) in a file under the machine root;
// windows of processes that have ended are never seen.
#include <QString>

namespace win {

using HWND = unsigned;
inline constexpr unsigned GW_HWNDNEXT = 2;
inline constexpr unsigned GW_CHILD = 5;

HWND GetDesktopWindow();
// GW_CHILD of the desktop: the first top-level window; GW_HWNDNEXT: the next sibling; 0 at
// the end. Top-level windows have no children in the list.
HWND GetWindow(HWND hwnd, unsigned command);
// As the Win32 calls: copy at most size - 1 characters, return the number copied (0 for an
// unknown handle, whose text is empty).
int GetWindowTextA(HWND hwnd, QString* buffer, int size);
int GetClassNameA(HWND hwnd, QString* buffer, int size);

// Used by forms::Form.
HWND registerWindow(const QString& windowClass, const QString& caption);
void updateWindowCaption(HWND hwnd, const QString& caption);
void unregisterWindow(HWND hwnd);

} // namespace win
