/*
 * Keeps one window factory per Workspace value in an array indexed by the enum.
 */
#include "organizer/mainwin/WorkspaceWindows.h"

#include <array>

namespace kv {

namespace {
// Built at first use, so static initializers elsewhere may already call in.
std::array<WorkspaceReference, 4>& references() {
    static std::array<WorkspaceReference, 4> provided;
    return provided;
}
} // namespace

void provideWorkspace(Workspace which, WorkspaceReference reference) {
    references()[std::size_t(which)] = std::move(reference);
}

forms::Form* workspaceWindow(Workspace which) {
    const WorkspaceReference& reference = references()[std::size_t(which)];
    return reference ? &reference() : nullptr;
}

} // namespace kv
