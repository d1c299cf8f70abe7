// KVRemind: the tray reminder beside the organizer.
#include "reminder/ReminderMain.h"
#include "reminder/TaskList.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The window is hidden most of the time and boxes come and go; only unloading the
    // window ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    std::unique_ptr<reminder::TaskList> window = reminder::ReminderMain();
    if (!window || !window->Loaded())
        return 0;
    QObject::connect(window.get(), &forms::Form::unloaded, &app, &QCoreApplication::quit);
    return app.exec();
}
