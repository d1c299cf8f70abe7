#pragma once
// A shown, active window on a fresh machine, for driving controls as a user would.
#include "platform/forms/Form.h"
#include "tests/support/Printers.h"
#include "tests/support/TestMachine.h"

#include <ostream>
#include <QApplication>
#include <QStringList>
#include <QTest>

namespace kvtest {

class FormFixture : public MachineTest {
protected:
    void SetUp() override {
        form.Move(0, 0, 9000, 6000);
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }

    forms::Form form{QStringLiteral("frmTest"), QStringLiteral("KVWindowClass")};
};

} // namespace kvtest
