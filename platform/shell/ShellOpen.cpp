/*
 * Turns a Windows path or a link into a URL and gives it to the test opener when one is set, else
 * to the desktop.
 */
#include "platform/shell/ShellOpen.h"

#include "platform/machine/Machine.h"

#include <QDesktopServices>
#include <utility>

namespace win {

namespace {
DocumentOpener& opener() {
    static DocumentOpener o;
    return o;
}
} // namespace

bool OpenDocument(const QString& windowsPath) {
    if (windowsPath.trimmed().isEmpty())
        return false;
    const QString linuxPath = machine::toLinuxPath(windowsPath);
    if (linuxPath.isEmpty())
        return false;
    const QUrl url = QUrl::fromLocalFile(linuxPath);
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

bool OpenLink(const QString& link) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    // A scheme of one letter is a drive: "C:/a.txt" would parse with the scheme "c" and is refused
    // here.
    if (!url.isValid() || url.scheme().size() < 2)
        return false;
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setDocumentOpener(DocumentOpener o) {
    opener() = std::move(o);
}

} // namespace win
