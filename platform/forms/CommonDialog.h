#pragma once
// The open-file dialog of the common dialog control, with the designed arguments, and the seam
// through which tests answer it.
#include <functional>
#include <QString>

namespace forms {

// The filter as the programs write it, description and patterns in turn ("ASCII Files|*.txt|
// All files|*.*"), as the dialog takes it ("ASCII Files (*.txt);;All files (*)"): several
// patterns are separated by ";", and "*.*" means every file, also one without an extension.
QString fileDialogFilter(const QString& filter);

struct FileDialogCall {
    QString filter;      // as the programs write it
    QString dialogTitle; // "" shows the dialog's own
    QString initDir;     // Windows path of the folder it opens in; "" the dialog's own choice
};

// Shows the modal open-file dialog and returns the Windows path of the file chosen, "" when
// the user cancels (or chooses a file with no Windows name).
QString ShowOpen(const QString& filter, const QString& dialogTitle = QString(),
                 const QString& initDir = QString());

// Tests: every dialog goes to the responder instead of the screen; it returns the Linux path
// of the file the user chooses, "" to cancel.
using FileDialogResponder = std::function<QString(const FileDialogCall&)>;
void setFileDialogResponder(FileDialogResponder responder); // empty restores the dialog

} // namespace forms
