// KVSetup: the setup program. Its sequence lives in the kv_setup library; this file starts it
// with the command line as the bootstrap wrote it.
#include "setup/WizardDialogs.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStringList parts;
    for (const QString& argument : app.arguments().mid(1)) {
        const bool quoted = argument.contains(QLatin1Char(' ')) ||
                            argument.contains(QLatin1Char('-')) ||
                            argument.contains(QLatin1Char('/'));
        parts << (quoted ? QLatin1Char('"') + argument + QLatin1Char('"') : argument);
    }
    kvsetup::InstallSetupWindows();
    kvsetup::InstallWizardDialogs();
    kvsetup::RunSetupSequence(parts.join(QLatin1Char(' ')));
    return 0;
}
