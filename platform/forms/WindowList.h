#pragma once
// The machine-wide list of top-level windows behind GetDesktopWindow/GetWindow: each
// process publishes its windows in <folder>/<pid>-<start time>.lst, a JSON object
// {"windows": [{"hwnd", "class", "caption"}, ...]} replaced whole at every change. Windows
// of processes that have ended (or whose pid now belongs to another process) are never seen,
// and their files are removed by the next reader. A handle is the process id times 1024 plus
// a number of the process's own (at most 1023 windows at once), so handles of live
// processes never collide; the desktop's handle belongs to no process. A process that ends
// normally takes its file with it.
#include <QString>

namespace win {

using HWND = unsigned;
inline constexpr unsigned GW_HWNDNEXT = 2;
inline constexpr unsigned GW_CHILD = 5;

HWND GetDesktopWindow();
// GW_CHILD of the desktop: the first top-level window; GW_HWNDNEXT: the next sibling; 0 at
// the end. Top-level windows have no children in the list.
HWND GetWindow(HWND hwnd, unsigned command);
// As the Win32 calls: copy at most size - 1 characters (characters, not bytes or UTF-16
// units) and return the number copied (0 for an unknown handle, whose text is empty). A
// buffer no longer than the text copied receives just that text; a longer one (made
// beforehand, as a fixed buffer is) gets the text, a NUL and the rest of its own characters,
// for the caller to cut at the NUL.
int GetWindowTextA(HWND hwnd, QString* buffer, int size);
int GetClassNameA(HWND hwnd, QString* buffer, int size);

// Where the processes of this machine keep their lists.
QString windowListFolder();

// One program of a kind on a machine at a time, whatever the timing of their starts: true
// when this process holds the lock of that kind (taken now, or already), false when another
// live process holds it. The lock is a file in windowListFolder() held for the life of the
// process; the system lets it go when the process ends, however it ends. When no lock can
// be had (the folder cannot be made) it is true: the window search alone decides.
bool holdProgramLock(const QString& programKind);

// Used by forms::Form. registerWindow returns 0 when the process has 1023 windows.
HWND registerWindow(const QString& windowClass, const QString& caption);
void updateWindowCaption(HWND hwnd, const QString& caption);
void unregisterWindow(HWND hwnd);
// New windows and captions reach the other processes when the event loop next turns, or at
// once through this call (a window being shown makes it).
void publishWindowList();

} // namespace win
