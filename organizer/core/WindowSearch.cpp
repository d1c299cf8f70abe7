#include "organizer/core/WindowSearch.h"

#include "common/SharedHelpers.h"
#include "platform/forms/WindowList.h"
#include "platform/runtime/Wildcards.h"

namespace kv {

namespace {

// Captions and class names are read into a buffer of 30 characters.
constexpr int NameBufferSize = 30;

// Set by the first match of one search, so the rest of the walk returns at once.
int found = 0;

} // namespace

WindowMatch FindTopWindow(const QString& captionPattern, const QString& className) {
    found = 0;
    WindowMatch match;
    SearchWindowTree(win::GetDesktopWindow(), captionPattern, className, match);
    return match;
}

unsigned SearchWindowTree(unsigned handle, const QString& captionPattern, const QString& className,
                          WindowMatch& match) {
    if (found == 1)
        return 0;
    const QString caption = WindowCaption(handle);
    // "*" is any run of characters; every other character stands for itself, case included.
    if (vb::matchesWildcards(caption, captionPattern, {}) && WindowClassName(handle) == className) {
        match = WindowMatch{caption, handle, className};
        found = 1;
        return handle;
    }
    unsigned child = win::GetWindow(handle, win::GW_CHILD);
    while (child != 0) {
        const unsigned searched = SearchWindowTree(child, captionPattern, className, match);
        if (searched == 0)
            break;
        child = win::GetWindow(searched, win::GW_HWNDNEXT);
    }
    return handle;
}

QString WindowClassName(unsigned handle) {
    QString buffer;
    win::GetClassNameA(handle, &buffer, NameBufferSize);
    return common::CutAtNul(buffer);
}

QString WindowCaption(unsigned handle) {
    QString buffer;
    win::GetWindowTextA(handle, &buffer, NameBufferSize);
    return common::CutAtNul(buffer);
}

} // namespace kv
