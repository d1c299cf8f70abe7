/*
 * Asks the user for a file to open, through Qt's dialog or through a responder set beforehand, and
 * turns the Linux path that either returns into a Windows path.
 */
#include "platform/forms/CommonDialog.h"

#include "platform/forms/ModalOwner.h"
#include "platform/machine/Machine.h"

#include <QFileDialog>
#include <QStringList>
#include <utility>

namespace forms {

namespace {
FileDialogResponder& responder() {
    static FileDialogResponder r;
    return r;
}
} // namespace

QString fileDialogFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Steps over whole pairs, so a last description without patterns is dropped: "A|*.a|B" has
    // three parts and gives only "A (*.a)". An empty filter gives an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QLatin1String("*.*"), QLatin1String("*"));
        entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

QString ShowOpen(const QString& filter, const QString& dialogTitle, const QString& initDir) {
    QString chosen;
    if (responder()) {
        // The responder gets the arguments unconverted: the filter still has its bars and the
        // folder is still a Windows path.
        chosen = responder()({filter, dialogTitle, initDir});
    } else {
        const QString folder = initDir.isEmpty() ? QString() : win::machine::toLinuxPath(initDir);
        const ModalOwner owner; // active again once the dialog is gone
        chosen = QFileDialog::getOpenFileName(owner.window(), dialogTitle, folder,
                                              fileDialogFilter(filter));
    }
    return chosen.isEmpty() ? QString() : win::machine::toWindowsPath(chosen);
}

void setFileDialogResponder(FileDialogResponder r) {
    responder() = std::move(r);
}

} // namespace forms
