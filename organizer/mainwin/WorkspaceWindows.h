#pragma once
// The windows that the main window's navigator and shortcuts open: the General Information
// Sheet, the Current Session window, the Summary and the new-session dialog. Each is built by
// a module of its own, which hands its window reference to the main window at start-up
// (before the main window is shown):
//     kv::provideWorkspace(kv::Workspace::Current, [] () -> forms::Form& { return CurrentForm();
//     });
// Until a module does, that window does not exist, and nothing opens in its place.
#include <functional>

namespace forms {
class Form;
}

namespace kv {

enum class Workspace { Setup, Current, Summary, NewSession };

// A window reference: the window, made the first time it is asked for.
using WorkspaceReference = std::function<forms::Form&()>;
void provideWorkspace(Workspace which, WorkspaceReference reference); // empty: none again
// The window, made now when it does not exist yet; nullptr while no module provides it.
forms::Form* workspaceWindow(Workspace which);

} // namespace kv
