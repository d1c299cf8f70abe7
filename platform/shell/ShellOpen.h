#pragma once
// Opening a document or a folder with the desktop's own handler, as the shell's default action
// does. The path is handed over whole, as one argument, and never passes through a command
// line, so blanks, quotes or shell characters in it are only characters of the name.
#include <functional>
#include <QString>
#include <QUrl>

namespace win {

// Opens the file or folder named by its Windows path. False when the path has no Linux name
// (a drive that does not exist) or the desktop could not open it.
bool OpenDocument(const QString& windowsPath);

// Opens a link ("mailto:x@y.org", "http://x.org/") with the desktop's handler for its kind,
// exactly as written. False when the text is no link or the desktop could not open it.
bool OpenLink(const QString& link);

// Tests: every launch goes to the opener instead of the desktop; it answers whether it opened.
using DocumentOpener = std::function<bool(const QUrl& url)>;
void setDocumentOpener(DocumentOpener opener); // empty restores the desktop

} // namespace win
