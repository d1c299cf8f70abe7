// The desktop tests run on a desktop of their own: a virtual X server with the window manager
// named by --window-manager (openbox by default). A desktop that cannot be had fails the run.
#include "tests/support/WindowDriver.h"

#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <QApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QString windowManager = QStringLiteral("openbox");
    const char* const option = "--window-manager=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], option, std::strlen(option)) == 0)
            windowManager = QString::fromLocal8Bit(argv[i] + std::strlen(option));
    kvtest::Desktop desktop;
    QString why;
    if (!desktop.start(windowManager, why)) {
        std::cerr << "No desktop to test on: " << why.toStdString() << '\n';
        return 1;
    }
    std::cerr << "Testing on " << desktop.display().toStdString() << " with "
              << windowManager.toStdString() << '\n';
    // Qt's own dialogs and looks, whatever desktop the tests were started from.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qunsetenv("XDG_CURRENT_DESKTOP");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
