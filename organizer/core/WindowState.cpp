/*
 * Keeps the state the organizer's windows share and the list of open workspace windows, which are
 * unloaded in order of registration. The closing work is handed in through provideShutdown and run
 * by shutdown, which does nothing until then.
 */
#include "organizer/core/WindowState.h"

#include "platform/forms/Form.h"

#include <QList>
#include <QPointer>

namespace kv {

QString AppTitle;
WindowRef<frmMain> MainForm;
std::int16_t StartPage = 0;
QString CurrentSession;
std::uint8_t OpenWorkspaceCount = 0;

namespace {

QList<QPointer<forms::Form>>& workspaceWindows() {
    static QList<QPointer<forms::Form>> windows;
    return windows;
}

ShutdownSteps& shutdownSteps() {
    static ShutdownSteps steps;
    return steps;
}

} // namespace

void registerWorkspaceWindow(forms::Form* window) {
    // A repeated registration is ignored, so the list holds a window once.
    if (window && !workspaceWindows().contains(window))
        workspaceWindows().append(window);
}

void unregisterWorkspaceWindow(forms::Form* window) {
    workspaceWindows().removeAll(window);
}

bool closeWorkspaceWindows(int unloadMode) {
    // A copy: each window takes itself off the list as it unloads.
    const QList<QPointer<forms::Form>> windows = workspaceWindows();
    bool allUnloaded = true;
    for (const QPointer<forms::Form>& window : windows) {
        // The pointer is null if an earlier unload deleted this window. If the second of three
        // refuses, the first has already unloaded and the third is not asked.
        if (window && !window->Unload(unloadMode)) {
            allUnloaded = false;
            break;
        }
    }
    // Runs after a refusal too, dropping only entries whose window was deleted.
    workspaceWindows().removeIf([](const QPointer<forms::Form>& w) { return w.isNull(); });
    return allUnloaded;
}

void provideShutdown(ShutdownSteps steps) {
    shutdownSteps() = std::move(steps);
}

void shutdown(const forms::Form& mainWindow) {
    if (shutdownSteps())
        shutdownSteps()(mainWindow);
}

} // namespace kv
