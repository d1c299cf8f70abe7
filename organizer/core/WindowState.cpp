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
    if (window && !workspaceWindows().contains(window))
        workspaceWindows().append(window);
}

void unregisterWorkspaceWindow(forms::Form* window) {
    workspaceWindows().removeAll(window);
}

void closeWorkspaceWindows() {
    // A copy: each window takes itself off the list as it closes.
    const QList<QPointer<forms::Form>> windows = workspaceWindows();
    for (const QPointer<forms::Form>& window : windows) {
        if (window)
            window->close();
    }
    workspaceWindows().removeIf([](const QPointer<forms::Form>& w) { return w.isNull(); });
}

void provideShutdown(ShutdownSteps steps) {
    shutdownSteps() = std::move(steps);
}

void shutdown(const forms::Form& mainWindow) {
    if (shutdownSteps())
        shutdownSteps()(mainWindow);
}

} // namespace kv
