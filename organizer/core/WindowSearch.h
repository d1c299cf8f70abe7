#pragma once
// The search for a top-level window by its caption and class name, by which a second
// organizer finds the first.
#include <QString>

namespace kv {

// The result of a window search; Handle 0 means nothing was found.
struct WindowMatch {
    QString Caption;
    unsigned Handle = 0;
    QString ClassName;
};
// The first window below the desktop whose caption (its first 29 characters) matches the
// pattern ("*" any run of characters) and whose class name equals className.
WindowMatch FindTopWindow(const QString& captionPattern, const QString& className);
// One step of the depth-first walk: the window itself, then its children. Returns the handle
// passed in, or 0 when an earlier step had already found the match.
unsigned SearchWindowTree(unsigned handle, const QString& captionPattern, const QString& className,
                          WindowMatch& match);
QString WindowClassName(unsigned handle);
QString WindowCaption(unsigned handle);

} // namespace kv
