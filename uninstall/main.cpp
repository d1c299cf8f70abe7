// kvuninst: the uninstaller, started from the uninstall entry with the entry's key name.
#include "uninstall/Uninstall.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString commandLine = app.arguments().mid(1).join(QLatin1Char(' '));
    std::unique_ptr<uninstall::frmUninstall> window = uninstall::UninstallMain(commandLine);
    if (!window || !window->Loaded())
        return 0;
    QObject::connect(window.get(), &forms::Form::unloaded, &app, &QCoreApplication::quit);
    return app.exec();
}
