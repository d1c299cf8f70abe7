/*
 * Queues entries in RegistrationList, runs RegisterInstalledFiles and checks what their markers
 * lead to: a library loaded, a program run, a registry file merged or the outside tool called for
 * a remote server. Message boxes take their replies from machine.answers and are kept in
 * machine.boxes; exit codes are collected in exits, so a test goes on after the setup would have
 * ended. RemoteServerWindow adds a machine with one network protocol and a script in place of the
 * tool. Its tests must arrange the driving of the details window before they start the
 * registration, which blocks while that window is open.
 */
#include "setup/ComponentRegistration.h"
#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "platform/registry/Registry.h"
#include "platform/machine/Machine.h"
#include "setup/RemoteServerDetails.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/WindowDriver.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>

using kvtest::q;
using namespace kvsetup;

namespace {

class ComponentRegistration : public kvtest::SetupTest {
protected:
    // Gives the entry complete remote details whatever its marker, so a test about a missing
    // address or protocol clears that field in RegistrationList.back() afterwards.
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
        // The list outlives the fixture: an entry left here would be handled by the next test.
        RegistrationList.clear();
        SetupTest::TearDown();
    }
};

TEST_F(ComponentRegistration, ALibraryThatFailsIsLoggedWithItsReasonAndMayBeIgnored) {
    writeFile(c + q("/KV/NOTALIB.DLL"), "not a library");
    add(q("C:\\KV\\NOTALIB.DLL"), q("$(DLLSELFREGISTER)"));
    startLog();
    // Retry loads the library a second time and Ignore accepts the second failure, hence two boxes
    // and two logged reasons.
    machine.answers = {vb::vbRetry, vb::vbIgnore};
    RegisterInstalledFiles();
    ASSERT_EQ(machine.boxes.size(), 2u);
    EXPECT_EQ(machine.boxes[0].prompt,
              q("An error occurred while registering the file 'C:\\KV\\NOTALIB.DLL'"));
    const QString log = logText();
    EXPECT_EQ(log.count(q("LoadLibrary() failed while registering file 'C:\\KV\\NOTALIB.DLL'")),
              2);
    EXPECT_TRUE(log.contains(q("ABORT\t1\tDllSelfRegister\t\"C:\\KV\\NOTALIB.DLL\"")));
    // Ignoring the error still uses up the entry, and the setup is not ended.
    EXPECT_TRUE(RegistrationList.empty());
    EXPECT_TRUE(exits.empty());
}

TEST_F(ComponentRegistration, ProgramsRegisterByTheirExtensionOnly) {
    // A program that records its argument; the one not named .EXE is not run nor logged.
    writeFile(c + q("/KV/SERVER.EXE"), "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/ran\"\n");
    // The scripts need the execute permission to be started at all. SERVER.COM gets it too, so
    // that its extension is what keeps it from running.
    QFile(c + q("/KV/SERVER.EXE")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    writeFile(c + q("/KV/SERVER.COM"), "#!/bin/sh\ntouch \"$(dirname \"$0\")/wrong\"\n");
    QFile(c + q("/KV/SERVER.COM")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    add(q("C:\\KV\\SERVER.EXE"), q("$(EXESELFREGISTER)"));
    add(q("C:\\KV\\SERVER.COM"), q("$(EXESELFREGISTER)"));
    startLog();
    RegisterInstalledFiles();
    // The script writes down its first argument, so this proves both that it ran and what it was
    // given.
    EXPECT_EQ(kvtest::readAll(c + q("/KV/ran")), QByteArray("/REGSERVER\n"));
    EXPECT_FALSE(QFileInfo::exists(c + q("/KV/wrong")));
    EXPECT_TRUE(logText().contains(q("COMMIT\t1\tExeSelfRegister\t\"C:\\KV\\SERVER.EXE\"")));
    EXPECT_FALSE(logText().contains(q("SERVER.COM")));
}

TEST_F(ComponentRegistration, ARegistryFileIsMergedAndAMissingOneEndsTheSetup) {
    writeFile(c + q("/KV/My Keys.reg"),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrova\\Test]\n\"Merged\"=\"yes\"\n");
    // Here the marker is itself the path of the file to merge. TOOL.DLL is never created, so the
    // merge does not depend on it.
    add(q("C:\\KV\\TOOL.DLL"), q("C:\\KV\\My Keys.reg"));
    RegisterInstalledFiles();
    win::HKEY key = 0;
    ASSERT_EQ(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, q("SOFTWARE\\Kestrova\\Test"), &key), 0);
    QString value;
    common::QueryTextValue(key, q("Merged"), value);
    win::RegCloseKey(key);
    // Registry text is commonly stored with its terminating NUL, so the value is cut there before
    // it is compared.
    EXPECT_EQ(common::CutAtNul(value), q("yes"));
    add(q("C:\\KV\\TOOL.DLL"), q("C:\\KV\\GONE.REG"));
    RegisterInstalledFiles();
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt,
              q("The file 'C:\\KV\\GONE.REG' could not be registered because it was not found."));
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
}

TEST_F(ComponentRegistration, ARemoteServerNeedsItsOutsideToolWhichIsNotHere) {
    // The type library's path comes from the server file's by a change of extension: C:\APP\X.VBR
    // gives C:\APP\X.TLB. The server file itself goes last, and the 2 after /a is the
    // authentication argument.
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
    // The first two boxes let the setup go on; the tool that cannot be run ends it, with one
    // failure code.
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
    EXPECT_TRUE(logText().contains(q("RemoteRegister\t\"C:\\KV\\X.VBR\"")));
}

TEST_F(ComponentRegistration, AMissingProtocolCannotBeChosenWithoutOneAvailable) {
    // No protocol is listed, so there is nothing to choose from: one message and a failure exit.
    writeFile(c + q("/WINDOWS/SETUP.LST"), "[Setup]\nTitle=Kestrova\n");
    add(q("C:\\KV\\X.VBR"), q("$(REMOTE)"));
    RegistrationList.back().NetworkProtocol.clear();
    RegisterInstalledFiles();
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, LoadResText(909));
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));

    // Boxes and exit codes add up over the calls, so both are emptied before the second half.
    machine.boxes.clear();
    exits.clear();
    writeFile(c + q("/WINDOWS/SETUP.LST"),
              "[Setup]\nTitle=Kestrova\nProtocol1=ncacn_ip_tcp,TCP/IP\n"
              "Protocol2=ncacn_spx,SPX\n");
    add(q("C:\\KV\\X.VBR"), q("$(REMOTE)"));
    // This time the protocol is known and the address is missing. Two protocols are listed, but
    // this machine offers neither.
    RegistrationList.back().NetworkAddress.clear();
    RegisterInstalledFiles();
    // The warning that no protocol could be checked comes once, then the two messages.
    ASSERT_EQ(machine.boxes.size(), 3u);
    EXPECT_EQ(machine.boxes[0].prompt, LoadResText(908));
    EXPECT_EQ(machine.boxes[1].prompt, LoadResText(910));
    // The message ends with the titles from the list, the part after the comma, and not with
    // identifiers such as ncacn_spx.
    EXPECT_EQ(machine.boxes[2].prompt, LoadResText(911) + q("\n\n\tTCP/IP\n\tSPX"));
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
}

// The machine offers TCP/IP only; the outside tool is a stand-in that writes down its
// arguments, found in the current directory as the setup finds it.
class RemoteServerWindow : public ComponentRegistration {
protected:
    void SetUp() override {
        ComponentRegistration::SetUp();
        // One protocol is offered here while the list below names two, so ncacn_ip_tcp is the one
        // left to choose.
        writeFile(machine.root() + q("/machine.ini"),
                  "[Network]\nProtocolSequences=ncacn_ip_tcp\n");
        writeFile(c + q("/WINDOWS/SETUP.LST"),
                  "[Setup]\nTitle=Kestrova\nProtocol1=ncacn_spx,SPX\n"
                  "Protocol2=ncacn_ip_tcp,TCP/IP\n");
        // The description in this file is the text the window must show as the server's name.
        writeFile(c + q("/KV/X.VBR"), "VB5SERVERINFO\nAppDescription=Kestrova Records\n");
        const QString tool = c + q("/WINDOWS/SYSTEM/CLIREG32");
        // Writes one argument to a line, so an argument with spaces in it stays whole.
        writeFile(tool, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/ARGS\"\n");
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(win::machine::setCurrentDirectory(q("C:\\WINDOWS\\SYSTEM")));
    }
    // Skipping empty parts drops the piece after the last newline. An empty argument would vanish
    // in the same way.
    QStringList toolArguments() const {
        return QString::fromUtf8(kvtest::readAll(c + q("/WINDOWS/SYSTEM/ARGS")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Runs `drive` on the details window once it is shown modally.
    void whenShown(std::function<void(frmRemoteServerDetails&)> drive) {
        // The timer fires when an event loop next runs, which is the window's modal loop inside
        // RegisterInstalledFiles, so whenShown must be called first. `drive` is captured by value
        // because whenShown has returned by then.
        QTimer::singleShot(0, [this, drive] {
            auto* w = qobject_cast<frmRemoteServerDetails*>(QApplication::activeModalWidget());
            // A failure here leaves the lambda but not the test, so the tests also check `shown`
            // after the registration.
            ASSERT_NE(w, nullptr);
            shown = true;
            QApplication::setActiveWindow(w); // as a shown window is, for its keys
            drive(*w);
            if (w->isVisible()) { // never left hanging in its modal loop
                ADD_FAILURE() << "the window stayed open";
                w->Hide();
            }
        });
    }
    // Set once the window was found; a test that opens it more than once must reset it before each
    // run.
    bool shown = false;
};

TEST_F(RemoteServerWindow, AMissingAddressAndProtocolAreAskedForAndReachTheTool) {
    add(q("C:\\KV\\X.VBR"), q("$(REMOTE)"));
    RegistrationList.back().NetworkAddress.clear();
    RegistrationList.back().NetworkProtocol.clear();
    startLog();
    whenShown([](frmRemoteServerDetails& w) {
        EXPECT_EQ(w.Caption(), q("Remote OLE Server Configuration"));
        EXPECT_EQ(w.lblServerName.Caption(), q("Kestrova Records"));
        // Only the protocol this machine offers is listed.
        ASSERT_EQ(w.cboNetworkProtocol.ListCount(), 1);
        EXPECT_EQ(w.cboNetworkProtocol.List(0), q("TCP/IP"));
        EXPECT_FALSE(w.cmdOK.isEnabled());
        kvtest::type(w.txtNetworkAddress, q("srv"));
        EXPECT_FALSE(w.cmdOK.isEnabled()); // the protocol is still missing
        kvtest::choose(w.cboNetworkProtocol, q("TCP/IP"));
        EXPECT_TRUE(w.cmdOK.isEnabled());
        // A double quote would end the tool's quoted address: refused.
        kvtest::type(w.txtNetworkAddress, q("\"x"));
        EXPECT_FALSE(w.cmdOK.isEnabled());
        // Replaces the whole text, quote included: the refusal lasts no longer than the bad
        // character.
        w.txtNetworkAddress.setText(q("srv"));
        EXPECT_TRUE(w.cmdOK.isEnabled());
        kvtest::click(w.cmdOK);
    });
    RegisterInstalledFiles();
    EXPECT_TRUE(shown);
    // SPX is not offered here: the warning once, and nothing else.
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, LoadResText(908));
    EXPECT_TRUE(exits.empty());
    // The typed address follows /s, and the chosen title TCP/IP reaches the tool as its
    // identifier. The 2 comes from add().
    EXPECT_EQ(toolArguments(),
              (QStringList{q("/s"), q("srv"), q("/p"), q("ncacn_ip_tcp"), q("/a"), q("2"),
                           q("/nologo"), q("/t"), q("C:\\KV\\X.TLB"), q("C:\\KV\\X.VBR")}));
    EXPECT_TRUE(logText().contains(q("RemoteRegister\t\"C:\\KV\\X.VBR\"")));
}

TEST_F(RemoteServerWindow, AKnownValueHidesItsRowAndTheWindowShrinks) {
    for (const bool addressKnown : {true, false}) {
        exits.clear();
        add(q("C:\\KV\\X.VBR"), q("$(REMOTE)"));
        RegistrationEntry& e = RegistrationList.back();
        (addressKnown ? e.NetworkProtocol : e.NetworkAddress).clear();
        // The first pass gets a plain address in place of the quoted one from add(); the second
        // has none.
        e.NetworkAddress = addressKnown ? q("srv") : QString();
        whenShown([addressKnown](frmRemoteServerDetails& w) {
            EXPECT_EQ(w.txtNetworkAddress.Visible(), !addressKnown);
            EXPECT_EQ(w.cboNetworkProtocol.Visible(), addressKnown);
            // Hiding either row takes 630 off the height, giving 3915, and moves the button up by
            // as much, to 3000.
            EXPECT_EQ(w.Height(), 4545 - 630);
            EXPECT_EQ(w.cmdOK.Top(), 3630 - 630);
            if (addressKnown)
                kvtest::choose(w.cboNetworkProtocol, q("TCP/IP"));
            else
                kvtest::type(w.txtNetworkAddress, q("host2"));
            EXPECT_TRUE(w.cmdOK.isEnabled());
            kvtest::click(w.cmdOK);
        });
        shown = false;
        RegisterInstalledFiles();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(exits.empty());
        // A run overwrites the file of arguments, and the passes use different addresses, so what
        // the first one left behind cannot satisfy the second.
        EXPECT_EQ(toolArguments().mid(0, 4),
                  (QStringList{q("/s"), addressKnown ? q("srv") : q("host2"), q("/p"),
                               q("ncacn_ip_tcp")}));
    }
}

TEST_F(RemoteServerWindow, ExitSetupAndEscAskToQuitAndEnterContinues) {
    add(q("C:\\KV\\X.VBR"), q("$(REMOTE)"));
    RegistrationList.back().NetworkAddress.clear();
    whenShown([this](frmRemoteServerDetails& w) {
        kvtest::click(w.cmdCancel);
        kvtest::press(w.txtNetworkAddress, Qt::Key_Escape); // Exit Setup is the Cancel button
        // The exits are recorded without ending anything, so the window stays open and both
        // requests can be counted.
        EXPECT_EQ(exits, (std::vector<int>{ExitCancel, ExitCancel}));
        EXPECT_TRUE(w.isVisible());
        kvtest::press(w.txtNetworkAddress, Qt::Key_Return); // Continue is disabled yet
        EXPECT_TRUE(w.isVisible());
        kvtest::type(w.txtNetworkAddress, q("srv"));
        kvtest::press(w.txtNetworkAddress, Qt::Key_Return); // Continue is the Default button
    });
    RegisterInstalledFiles();
    EXPECT_TRUE(shown);
    // The address is the second argument, after /s. If the tool was not run, value() gives an
    // empty string and the check fails without an index error.
    EXPECT_EQ(toolArguments().value(1), q("srv"));
}

} // namespace
