#include "setup/ComponentRegistration.h"
#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "platform/registry/Registry.h"
#include "tests/setup/SetupFixture.h"

#include <gtest/gtest.h>

using kvtest::q;
using namespace kvsetup;

namespace {

class ComponentRegistration : public kvtest::SetupTest {
protected:
    void add(const QString& file, const QString& marker) {
        RegistrationEntry e;
        e.FileName = file;
        e.Marker = marker;
        e.NetworkAddress = q("srv \"x\"");
        e.NetworkProtocol = q("ncacn_ip_tcp");
        e.Authentication = 2;
        RegistrationList.push_back(e);
    }
    void TearDown() override {
        RegistrationList.clear();
        SetupTest::TearDown();
    }
};

TEST_F(ComponentRegistration, ALibraryThatFailsIsLoggedWithItsReasonAndMayBeIgnored) {
    writeFile(c + q("/KV/NOTALIB.DLL"), "not a library");
    add(q("C:\\KV\\NOTALIB.DLL"), q("$(DLLSELFREGISTER)"));
    startLog();
    machine.answers = {vb::vbRetry, vb::vbIgnore};
    RegisterInstalledFiles();
    ASSERT_EQ(machine.boxes.size(), 2u);
    EXPECT_EQ(machine.boxes[0].prompt,
              q("An error occurred while registering the file 'C:\\KV\\NOTALIB.DLL'"));
    const QString log = logText();
    EXPECT_EQ(log.count(q("LoadLibrary() failed while registering file 'C:\\KV\\NOTALIB.DLL'")),
              2);
    EXPECT_TRUE(log.contains(q("ABORT\t1\tDllSelfRegister\t\"C:\\KV\\NOTALIB.DLL\"")));
    EXPECT_TRUE(RegistrationList.empty());
    EXPECT_TRUE(exits.empty());
}

TEST_F(ComponentRegistration, ProgramsRegisterByTheirExtensionOnly) {
    // A program that records its argument; the one not named .EXE is not run nor logged.
    writeFile(c + q("/KV/SERVER.EXE"), "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/ran\"\n");
    QFile(c + q("/KV/SERVER.EXE")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    writeFile(c + q("/KV/SERVER.COM"), "#!/bin/sh\ntouch \"$(dirname \"$0\")/wrong\"\n");
    QFile(c + q("/KV/SERVER.COM")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    add(q("C:\\KV\\SERVER.EXE"), q("$(EXESELFREGISTER)"));
    add(q("C:\\KV\\SERVER.COM"), q("$(EXESELFREGISTER)"));
    startLog();
    RegisterInstalledFiles();
    EXPECT_EQ(kvtest::readAll(c + q("/KV/ran")), QByteArray("/REGSERVER\n"));
    EXPECT_FALSE(QFileInfo::exists(c + q("/KV/wrong")));
    EXPECT_TRUE(logText().contains(q("COMMIT\t1\tExeSelfRegister\t\"C:\\KV\\SERVER.EXE\"")));
    EXPECT_FALSE(logText().contains(q("SERVER.COM")));
}

TEST_F(ComponentRegistration, ARegistryFileIsMergedAndAMissingOneEndsTheSetup) {
    writeFile(c + q("/KV/My Keys.reg"),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrova\\Test]\n\"Merged\"=\"yes\"\n");
    add(q("C:\\KV\\TOOL.DLL"), q("C:\\KV\\My Keys.reg"));
    RegisterInstalledFiles();
    win::HKEY key = 0;
    ASSERT_EQ(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, q("SOFTWARE\\Kestrova\\Test"), &key), 0);
    QString value;
    common::QueryTextValue(key, q("Merged"), value);
    win::RegCloseKey(key);
    EXPECT_EQ(common::CutAtNul(value), q("yes"));
    add(q("C:\\KV\\TOOL.DLL"), q("C:\\KV\\GONE.REG"));
    RegisterInstalledFiles();
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt,
              q("The file 'C:\\KV\\GONE.REG' could not be registered because it was not found."));
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
}

TEST_F(ComponentRegistration, ARemoteServerNeedsItsOutsideToolWhichIsNotHere) {
    EXPECT_EQ(RemoteRegistrationArguments(q("C:\\APP\\X.VBR"), q("srv"), q("ncacn_ip_tcp"), 2),
              (QStringList{q("/s"), q("srv"), q("/p"), q("ncacn_ip_tcp"), q("/a"), q("2"),
                           q("/nologo"), q("/t"), q("C:\\APP\\X.TLB"), q("C:\\APP\\X.VBR")}));
    add(q("C:\\KV\\X.VBR"), q("$(REMOTE)"));
    startLog();
    RegisterInstalledFiles();
    // No RPC run time here: the protocol is reported missing, the user goes on, and the tool
    // cannot be run.
    ASSERT_EQ(machine.boxes.size(), 3u);
    EXPECT_EQ(machine.boxes[0].prompt, LoadResText(908));
    EXPECT_EQ(machine.boxes[1].prompt,
              q("This application will not be able to access the remote component 'X.VBR' "
                "until the protocol 'ncacn_ip_tcp' is installed."));
    EXPECT_TRUE(machine.boxes[2].prompt.startsWith(q("Windows was unable to run the program "
                                                      "'CLIREG32.EXE'.")));
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
    EXPECT_TRUE(logText().contains(q("RemoteRegister\t\"C:\\KV\\X.VBR\"")));
}

TEST_F(ComponentRegistration, AMissingProtocolCannotBeChosenWithoutOneAvailable) {
    writeFile(c + q("/WINDOWS/SETUP.LST"), "[Setup]\nTitle=Kestrova\n");
    add(q("C:\\KV\\X.VBR"), q("$(REMOTE)"));
    RegistrationList.back().NetworkProtocol.clear();
    RegisterInstalledFiles();
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, LoadResText(909));
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));

    machine.boxes.clear();
    exits.clear();
    writeFile(c + q("/WINDOWS/SETUP.LST"),
              "[Setup]\nTitle=Kestrova\nProtocol1=ncacn_ip_tcp,TCP/IP\n"
              "Protocol2=ncacn_spx,SPX\n");
    add(q("C:\\KV\\X.VBR"), q("$(REMOTE)"));
    RegistrationList.back().NetworkAddress.clear();
    RegisterInstalledFiles();
    // The warning that no protocol could be checked comes once, then the two messages.
    ASSERT_EQ(machine.boxes.size(), 3u);
    EXPECT_EQ(machine.boxes[0].prompt, LoadResText(908));
    EXPECT_EQ(machine.boxes[1].prompt, LoadResText(910));
    EXPECT_EQ(machine.boxes[2].prompt, LoadResText(911) + q("\n\n\tTCP/IP\n\tSPX"));
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
}

} // namespace
