#pragma once
// A fresh machine for the setup program: its program-wide variables as the start-up sets
// them, logging off, and every EndSetup recorded (the user declines to quit unless told).
#include "platform/setupkit/SetupKit.h"
#include "setup/CopyPrompts.h"
#include "setup/InstallLog.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupMessages.h"
#include "tests/support/TestMachine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace kvtest {

class SetupTest : public MachineTest {
protected:
    void SetUp() override {
        c = machine.root() + q("/drive_c");
        QDir().mkpath(c + q("/WINDOWS/SYSTEM"));
        kvstkit::DisableLogging();
        kvsetup::LogDisable();
        kvsetup::LogFailureActive = false;
        kvsetup::WinDir = q("C:\\WINDOWS\\");
        kvsetup::WinSysDir = q("C:\\WINDOWS\\SYSTEM\\");
        kvsetup::SetupListPath = q("C:\\WINDOWS\\SETUP.LST");
        kvsetup::SetupMessageTitle = q("Setup Message");
        kvsetup::AppName = q("Kestrova");
        kvsetup::SetupTitle = q("Kestrova Setup");
        kvsetup::DestDir = q("C:\\KV\\");
        kvsetup::SplitChain.clear();
        kvsetup::SourceDir = q("C:\\SOURCE\\");
        kvsetup::TempDir = q("C:\\WINDOWS\\TEMP\\");
        kvsetup::SourceDriveType = 0;
        kvsetup::OverwriteWarned = false;
        kvsetup::IgnoreWarned = false;
        kvsetup::CurrentDisk = 1;
        while (kvsetup::BusyLevels() > 0)
            kvsetup::SetBusyPointer(0);
        kvsetup::SetBusyPointer(0);
        kvsetup::setEndSetupHandler([this](forms::Form*, int& code) {
            exits.push_back(code);
            if (onEndSetup)
                onEndSetup(code);
        });
    }
    void TearDown() override {
        kvsetup::setEndSetupHandler({});
        kvsetup::LogDisable();
        kvstkit::DisableLogging();
    }
    void writeFile(const QString& linuxPath, const QByteArray& data) {
        QDir().mkpath(QFileInfo(linuxPath).absolutePath());
        QFile f(linuxPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    // Logging into C:\WINDOWS\ST.LOG, as the sequence does into the log it was given.
    void startLog() {
        QDir(c + q("/WINDOWS/ST.LOG")).removeRecursively();
        writeFile(c + q("/WINDOWS/ST.LOG"), "");
        kvsetup::LogEnable(q("C:\\WINDOWS\\ST.LOG"));
        ASSERT_TRUE(kvsetup::LoggingEnabled());
    }
    QString logText() const { return QString::fromUtf8(readAll(c + q("/WINDOWS/ST.LOG"))); }
    // The log's file replaced by a folder: every further write fails.
    void breakLog() {
        QFile::remove(c + q("/WINDOWS/ST.LOG"));
        QDir().mkpath(c + q("/WINDOWS/ST.LOG"));
    }

    QString c;
    std::vector<int> exits;
    std::function<void(int& code)> onEndSetup;
};

} // namespace kvtest
