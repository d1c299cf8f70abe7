/*
 * Runs CopySectionFiles over setup lists written to the test machine's drive C: and checks what
 * reaches the disk, the log, the progress display and the list of files to register. A test first
 * writes its source files and a [Files] section, then queues the answers for the message boxes,
 * and only then starts the copy. The copy works on globals such as SectionBytes, RegistrationList
 * and AppExeDir, so the fixture resets them before each test and reads results back from them.
 * What the copy dialog would show arrives through two hooks. The last test checks the percent
 * calculation alone, without a machine.
 */
#include "setup/CopyEngine.h"
#include "platform/forms/MsgBox.h"
#include "platform/registry/Registry.h"
#include "platform/version/FileVersion.h"
#include "setup/DiskSpace.h"
#include "setup/SetupListLine.h"
#include "setup/SetupRegistry.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/FileSizeLimit.h"

#include <QDateTime>

using kvtest::q;
using namespace kvsetup;

namespace {

class CopyEngine : public kvtest::SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        QDir().mkpath(c + q("/WINDOWS/TEMP"));
        QDir().mkpath(c + q("/SOURCE"));
        // These globals outlive a test, so anything left by one copy would count in the next.
        DriveLetters.clear();
        DriveSpaceTable.clear();
        BytesCopied = 0;
        // Tests that check fractions of the progress set their own total before the copy; with the
        // total left at 0 no fraction can be formed.
        SectionBytes = 0;
        RegistrationList.clear();
        // AppExeDir starts empty so that a test can see the copy fill it in when it installs the
        // file named by AppExe.
        AppExe = q("Kestrova.exe");
        AppExeDir.clear();
        setCopyDialogHooks([this](const QString& path) { shown.push_back(path); },
                           [this](double f, bool) { progress.push_back(f); });
        startLog();
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture object, which is destroyed after the test, so
        // they must not stay installed.
        setCopyDialogHooks({}, {});
        SetupTest::TearDown();
    }
    // Replaces the whole SETUP.LST. As the tests use the lines, the second field is "s" on a part
    // that more parts follow, then come source name, target name, folder, registration marker,
    // shared marker, date, size and an optional version. Without a folder the file goes to C:\KV.
    void list(const QByteArray& files) {
        writeFile(c + q("/WINDOWS/SETUP.LST"), "[Files]\n" + files);
    }
    void source(const char* name, const QByteArray& data) {
        writeFile(c + q("/SOURCE/") + q(name), data);
    }
    // Must stay a void function, because ASSERT_TRUE returns without a value; a failure leaves
    // this helper only, and the calling test runs on, marked as failed.
    void stamp(const QString& linuxPath, int major, int minor) {
        win::VS_FIXEDFILEINFO v;
        SetVersion(v, major, minor, 0, 0);
        ASSERT_TRUE(win::WriteFileVersion(linuxPath, v));
    }
    // Call it after the content is written, since a later write would renew the date. The file has
    // to be open for its time to be set, so one that its owner cannot write fails here.
    void setModified(const QString& linuxPath, const QDateTime& when) {
        QFile f(linuxPath);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    std::vector<QString> shown;
    std::vector<double> progress;
};

TEST_F(CopyEngine, EachFileIsInstalledAsOneLoggedAction) {
    source("K.EX_", "program");
    source("S.DL_", "shared");
    list("File1=1,,K.EX_,Kestrova.exe,$(AppPath),,,1/1/96,7\n"
         "File2=1,,S.DL_,SHARED.DLL,$(WinSysPath),$(DLLSELFREGISTER),$(Shared),1/1/96,6\n");
    // The sum of the two size fields, 7 + 6, which makes the progress 7/13 after the first file
    // and 13/13 after the second.
    SectionBytes = 13;
    CopySectionFiles(q("Files"));
    EXPECT_EQ(kvtest::readAll(c + q("/KV/Kestrova.exe")), QByteArray("program"));
    EXPECT_EQ(kvtest::readAll(c + q("/WINDOWS/SYSTEM/SHARED.DLL")), QByteArray("shared"));
    EXPECT_EQ(AppExeDir, q("C:\\KV\\"));
    EXPECT_EQ(shown, (std::vector<QString>{q("C:\\KV\\Kestrova.exe"),
                                           q("C:\\WINDOWS\\SYSTEM\\SHARED.DLL")}));
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_DOUBLE_EQ(progress[0], 7.0 / 13.0);
    EXPECT_DOUBLE_EQ(progress[1], 1.0);
    // Only the second line has a registration marker, so Kestrova.exe must not appear here.
    ASSERT_EQ(RegistrationList.size(), 1u);
    EXPECT_EQ(RegistrationList[0].FileName, q("C:\\WINDOWS\\SYSTEM\\SHARED.DLL"));
    EXPECT_EQ(RegistrationList[0].Marker, q("$(DLLSELFREGISTER)"));
    const QString log = logText();
    // Creating the folder is an action of its own, committed at once and not kept open around the
    // file's action.
    EXPECT_TRUE(
        log.contains(q("OPEN\t1\tCreateDir\t\"C:\\KV\"\nCOMMIT\t1\tCreateDir\t\"C:\\KV\"\n")));
    EXPECT_TRUE(log.contains(q("OPEN\t1\tPrivateFile\t\"C:\\KV\\Kestrova.exe\"\n"
                               "NOTE\t1\tFile was not found or was an older version -- new file "
                               "copied\nCOMMIT\t1\tPrivateFile\t\"C:\\KV\\Kestrova.exe\"\n")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(q("COMMIT\t1\tSharedFile\t\"C:\\WINDOWS\\SYSTEM\\SHARED.DLL\"\n")));
    // The shared file was counted.
    win::HKEY key = 0;
    ASSERT_EQ(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, WinCurrentVersionPath() + q("\\SharedDLLs"),
                               &key),
              0);
    unsigned long type = 0, size = 0;
    // Passing no data buffer asks only whether a value named by the full path exists; the count in
    // it is not compared.
    EXPECT_EQ(
        win::RegQueryValueExA(key, q("C:\\WINDOWS\\SYSTEM\\SHARED.DLL"), &type, nullptr, &size), 0);
    win::RegCloseKey(key);
    EXPECT_TRUE(machine.boxes.empty());
}

TEST_F(CopyEngine, VersionsAndDatesDecideWhetherTheTargetIsUpToDate) {
    const QDateTime listDate(QDate(1996, 1, 1), QTime(0, 0));
    for (const char* name : {"A", "B", "C", "D", "E"})
        source(name, QByteArray("new ") + name);
    // A: the target is newer by its record; B: the list's "2.0" against a target 2.0.0.0;
    // C: no versions, the target's date equals the list date; D: no versions, older target;
    // E: a target with a version, the source without: only one known, so installed.
    for (const char* name : {"A", "B", "C", "D", "E"})
        writeFile(c + q("/KV/") + q(name), QByteArray("old ") + name);
    stamp(c + q("/KV/A"), 3, 0);
    stamp(c + q("/SOURCE/A"), 2, 0);
    stamp(c + q("/KV/B"), 2, 0);
    setModified(c + q("/KV/C"), listDate);
    setModified(c + q("/KV/D"), listDate.addDays(-1));
    // E's target was written a moment ago, so its date is later than the list's 1/1/96. It is
    // replaced all the same: a newer date does not keep a target when just one side has a version.
    stamp(c + q("/KV/E"), 1, 0);
    // The sizes say 1 although each source text is 5 bytes long, and D and E still arrive whole:
    // the size field does not limit what is copied.
    list("File1=1,,A,A,,,,1/1/96,1\n"
         "File2=1,,B,B,,$(EXESELFREGISTER),,1/1/96,1,2.0\n"
         "File3=1,,C,C,,,,1/1/96,1\n"
         "File4=1,,D,D,,,,1/1/96,1\n"
         "File5=1,,E,E,,,,1/1/96,1\n");
    machine.answers = {vb::vbNo, vb::vbYes}; // the overwrite warning: go on
    CopySectionFiles(q("Files"));
    // Comparing only the beginning leaves room for whatever the version record changed in A and B.
    EXPECT_TRUE(kvtest::readAll(c + q("/KV/A")).startsWith("old"));
    EXPECT_TRUE(kvtest::readAll(c + q("/KV/B")).startsWith("old"));
    EXPECT_TRUE(kvtest::readAll(c + q("/KV/C")).startsWith("old"));
    EXPECT_EQ(kvtest::readAll(c + q("/KV/D")), QByteArray("new D"));
    EXPECT_EQ(kvtest::readAll(c + q("/KV/E")), QByteArray("new E"));
    EXPECT_EQ(logText().count(q("File currently on disk was already up to date")), 3);
    // A file that was up to date is still registered.
    ASSERT_EQ(RegistrationList.size(), 1u);
    EXPECT_EQ(RegistrationList[0].FileName, q("C:\\KV\\B"));
}

TEST_F(CopyEngine, ACopyKeepsItsSourcesDateAndPermissionsAndIsWritableByItsOwner) {
    using P = QFileDevice;
    const P::Permissions readAll = P::ReadOwner | P::ReadGroup | P::ReadOther;
    // The expected permissions are the source's plus writing for the owner: READONLY.DAT goes from
    // 0444 to 0644 and OLD.DAT from 0440 to 0640. A replaced target's own permissions have no say.
    struct Case {
        const char* name;
        bool targetThere;
        P::Permissions source;
        P::Permissions copied;
    } cases[] = {
        {"NEW.EXE", false, readAll | P::WriteOwner | P::ExeOwner | P::ExeGroup | P::ExeOther,
         readAll | P::WriteOwner | P::ExeOwner | P::ExeGroup | P::ExeOther},
        {"READONLY.DAT", false, readAll, readAll | P::WriteOwner},
        // Whatever the creation mask takes away.
        {"GROUP.DAT", false, readAll | P::WriteOwner | P::WriteGroup | P::WriteOther,
         readAll | P::WriteOwner | P::WriteGroup | P::WriteOther},
        {"OLD.DAT", true, P::ReadOwner | P::ReadGroup, P::ReadOwner | P::WriteOwner | P::ReadGroup},
    };
    // The 250 milliseconds are deliberate: a copy that kept only whole seconds would fail the
    // comparison below.
    const QDateTime when(QDate(1996, 8, 20), QTime(10, 30, 15, 250), Qt::UTC);
    QByteArray lines;
    int n = 0;
    for (const Case& k : cases) {
        source(k.name, QByteArray("new ") + k.name);
        // The date comes before the permissions, because setModified opens the file for writing
        // and two of the cases take that right away.
        setModified(c + q("/SOURCE/") + q(k.name), when);
        ASSERT_TRUE(QFile::setPermissions(c + q("/SOURCE/") + q(k.name), k.source));
        if (k.targetThere) {
            // Older than the list's date, so it is replaced.
            writeFile(c + q("/KV/") + q(k.name), "old");
            // Gives 20 August 1995, which is before the 1/1/96 in the list.
            setModified(c + q("/KV/") + q(k.name), when.addYears(-1));
        }
        lines +=
            QStringLiteral("File%1=1,,%2,%2,$(AppPath),,,1/1/96,1\n").arg(++n).arg(k.name).toUtf8();
    }
    list(lines);
    machine.answers = {vb::vbYes}; // the overwrite warning: go on
    CopySectionFiles(q("Files"));
    // QFileInfo also reports the rights of the current user as separate bits, so only those of
    // owner, group and others are compared.
    const P::Permissions bits = readAll | P::WriteOwner | P::WriteGroup | P::WriteOther |
                                P::ExeOwner | P::ExeGroup | P::ExeOther;
    for (const Case& k : cases) {
        const QFileInfo copy(c + q("/KV/") + q(k.name));
        EXPECT_EQ(kvtest::readAll(copy.filePath()), QByteArray("new ") + k.name) << k.name;
        EXPECT_EQ(copy.lastModified().toUTC(), when) << k.name;
        EXPECT_EQ(copy.permissions() & bits, k.copied) << k.name;
    }
    // Nothing but the copies is left in the folder.
    EXPECT_EQ(QDir(c + q("/KV")).entryList(QDir::Files, QDir::Name),
              (QStringList{q("GROUP.DAT"), q("NEW.EXE"), q("OLD.DAT"), q("READONLY.DAT")}));
}

// The copy hands what it learnt of a target from step to step, but not past a question to the
// user: whatever happened to the target or its folder while the overwrite warning waited
// decides.
TEST_F(CopyEngine, WhatChangesDuringTheOverwriteWarningDecides) {
    const struct {
        const char* change;
        void (*made)(const QString& c);
        // Box number n gets answers[n - 2], the first box being answered by the responder itself.
        // Three answers therefore go with four boxes in the first case.
        std::vector<int> answers; // to the boxes after "Cancel setup?"
        std::size_t boxes;
        const char* content; // of the target afterwards
        const char* logged;
        // An index counted from 0, so 2 is the third box; -1 means that no copy error is expected.
        int errorBox = -1; // the copy error's box, reported write-protected
    } cases[] = {
        // Continue, ignore the copy error and skip the file.
        {"the target made read-only",
         [](const QString& c) { QFile::setPermissions(c + q("/KV/A"), QFileDevice::ReadOwner); },
         {vb::vbYes, vb::vbIgnore, vb::vbYes},
         4,
         "old",
         "ABORT\t1\tPrivateFile\t\"C:\\KV\\A\"\n",
         2},
        {"the folder removed",
         [](const QString& c) { QDir(c + q("/KV")).removeRecursively(); },
         {vb::vbYes},
         2,
         "new",
         "COMMIT\t1\tPrivateFile\t\"C:\\KV\\A\"\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.change);
        machine.boxes.clear();
        OverwriteWarned = false; // each case is a setup of its own: warned once each
        // Also clears away the read-only target of the case before, which could otherwise not be
        // written anew.
        QDir(c + q("/KV")).removeRecursively();
        source("A", "new");
        writeFile(c + q("/KV/A"), "old");
        setModified(c + q("/KV/A"), QDateTime(QDate(1995, 1, 1), QTime(0, 0)));
        list("File1=1,,A,A,,,,1/1/96,3\n");
        // Takes the place of the machine's own queue of answers, so it has to record each box
        // itself for the checks below.
        vb::setMsgBoxResponder([&](const vb::MsgBoxCall& call) {
            machine.boxes.push_back(call);
            const std::size_t n = machine.boxes.size();
            if (n == 1) { // "Cancel setup?": no, and another program changes things meanwhile
                k.made(c);
                return vb::vbNo;
            }
            // n is at least 2 here, so the unsigned subtraction cannot wrap. A box beyond the
            // listed answers gets Yes and then shows up in the box count.
            return n - 2 < k.answers.size() ? k.answers[n - 2] : vb::vbYes;
        });
        // The log keeps growing from case to case, so the test looks for one more entry than
        // before the copy.
        const qsizetype logged = logText().count(q(k.logged));
        CopySectionFiles(q("Files"));
        ASSERT_EQ(machine.boxes.size(), k.boxes);
        if (k.errorBox >= 0) {
            EXPECT_EQ(machine.boxes[std::size_t(k.errorBox)].prompt,
                      q("C:\\KV\\A\n\n") + LoadResText(432));
        }
        EXPECT_EQ(kvtest::readAll(c + q("/KV/A")), QByteArray(k.content));
        EXPECT_EQ(logText().count(q(k.logged)), logged + 1);
    }
}

TEST_F(CopyEngine, ASplitFileIsJoinedAndInstalledUnderItsFirstLine) {
    source("BIG.1", "one-");
    source("BIG.2", "two-");
    source("BIG.3", "three");
    // Only the first line carries folder, date and size; the 13 covers all three parts, 4 + 4 + 5
    // bytes. The last part is the one without the "s".
    list("File1=1,s,BIG.1,BIG.DAT,$(AppPath)\\DATA,,,1/1/96,13\n"
         "File2=1,s,BIG.2,BIG.DAT\n"
         "File3=1,,BIG.3,BIG.DAT\n");
    SectionBytes = 13;
    CopySectionFiles(q("Files"));
    EXPECT_EQ(kvtest::readAll(c + q("/KV/DATA/BIG.DAT")), QByteArray("one-two-three"));
    EXPECT_FALSE(QFileInfo::exists(c + q("/WINDOWS/TEMP/KVSTTMP.CCT")));
    EXPECT_EQ(progress, (std::vector<double>{1.0})); // once, at the last part
    EXPECT_EQ(JoinFileNumber, 0);
    // Three list lines, but one logged action for the one file they make.
    EXPECT_EQ(logText().count(q("OPEN\t1\tPrivateFile")), 1);
}

TEST_F(CopyEngine, ASkippedPartSkipsTheRestOfItsFile) {
    source("BIG.1", "one-");
    source("BIG.3", "three");
    // BIG.2 is never written. The third line must then be passed over too, or BIG.DAT would be
    // made from its last part alone; the fourth uses the same source to show that skipping ends
    // with the split file.
    list("File1=1,s,BIG.1,BIG.DAT,,,,1/1/96,9\n"
         "File2=1,s,BIG.2,BIG.DAT\n"
         "File3=1,,BIG.3,BIG.DAT\n"
         "File4=1,,BIG.3,OTHER.DAT,,,,1/1/96,5\n");
    machine.answers = {vb::vbIgnore}; // the missing second part
    CopySectionFiles(q("Files"));
    EXPECT_FALSE(QFileInfo::exists(c + q("/KV/BIG.DAT")));
    EXPECT_EQ(kvtest::readAll(c + q("/KV/OTHER.DAT")), QByteArray("three"));
    EXPECT_TRUE(logText().contains(q("ABORT\t1\tPrivateFile\t\"C:\\KV\\BIG.DAT\"\n")));
    EXPECT_EQ(machine.boxes.size(), 1u);
}

TEST_F(CopyEngine, CTL3D32IsLeftOutOnThe95Family) {
    source("CTL3D32.DL_", "x");
    list("File1=1,,CTL3D32.DL_,CTL3D32.DLL,$(WinSysPath),,,1/1/96,1\n");
    CopySectionFiles(q("Files"));
    EXPECT_FALSE(QFileInfo::exists(c + q("/WINDOWS/SYSTEM/CTL3D32.DLL")));
    EXPECT_TRUE(logText().contains(q("LOGNOTE\tThe file 'CTL3D32.DLL' was not copied because it "
                                     "is intended for use under Windows NT only.  It is not "
                                     "needed under Windows 95.\n")));
    EXPECT_TRUE(
        logText().endsWith(q("ABORT\t1\tPrivateFile\t\"C:\\WINDOWS\\SYSTEM\\CTL3D32.DLL\"\n")));
    EXPECT_FALSE(LogActionOpen());

    // The same list now installs the file, so the family is looked up anew by each copy and not
    // remembered from the first.
    writeFile(machine.root() + q("/machine.ini"), "[Platform]\nFamily=NT\n");
    CopySectionFiles(q("Files"));
    EXPECT_TRUE(QFileInfo::exists(c + q("/WINDOWS/SYSTEM/CTL3D32.DLL")));
}

TEST_F(CopyEngine, ACopyErrorOffersIgnoreOnceWithAWarning) {
    source("A", QByteArray(5000, 'a'));
    source("B", QByteArray(5000, 'b'));
    list("File1=1,,A,A,,,,1/1/96,1\nFile2=1,,B,B,,,,1/1/96,1\n");
    // Ignore, then No to the warning (try again), Ignore (now without the warning).
    machine.answers = {vb::vbIgnore, vb::vbNo, vb::vbIgnore, vb::vbIgnore};
    {
        // Both sources are 5000 bytes, so neither copy can be completed. The scope lifts the limit
        // before the checks run.
        const kvtest::FileSizeLimit limit(1000);
        CopySectionFiles(q("Files"));
    }
    // A's error, the warning, A's error again after the retry, then B's error. The second and
    // third Ignore bring no further warning.
    ASSERT_EQ(machine.boxes.size(), 4u);
    EXPECT_EQ(machine.boxes[0].prompt, q("C:\\KV\\A\n\nOut of space on destination drive C:"));
    EXPECT_EQ(machine.boxes[1].prompt, machine.boxes[0].prompt + q("\n\n") + LoadResText(446));
    // No is the preselected button, so pressing Enter does not skip the file.
    EXPECT_EQ(machine.boxes[1].buttons, vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2);
    EXPECT_EQ(machine.boxes[3].prompt, q("C:\\KV\\B\n\nOut of space on destination drive C:"));
    // Nothing half written, and no empty placeholder left where no file was before.
    EXPECT_FALSE(QFileInfo::exists(c + q("/KV/A")));
    EXPECT_FALSE(QFileInfo::exists(c + q("/KV/B")));
    EXPECT_EQ(QDir(c + q("/KV")).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(logText().contains(q("ABORT\t1\tPrivateFile\t\"C:\\KV\\A\"\n")));
}

TEST_F(CopyEngine, AnEmptySectionShowsFullProgress) {
    list("File1=1,,A,EMPTY,,,,1/1/96,0\n");
    source("A", "");
    // Dividing by this total would be 0/0; the copy has to report 1.0 instead.
    SectionBytes = 0;
    CopySectionFiles(q("Files"));
    EXPECT_EQ(progress, (std::vector<double>{1.0}));
}

TEST_F(CopyEngine, RegistrationFilesAndRemoteServersAreRemembered) {
    source("R.EXE", "r");
    source("X.REG", "x");
    writeFile(
        c + q("/WINDOWS/SETUP.LST"),
        "[Files]\nFile1=1,,R.EXE,R.EXE,,$(REMOTE),,1/1/96,1\nRemote1=\"host a\",ncacn_ip_tcp,3\n"
        "File2=1,,X.REG,X.REG,,X.REG,,1/1/96,1\n");
    CopySectionFiles(q("Files"));
    ASSERT_EQ(RegistrationList.size(), 2u);
    EXPECT_EQ(RegistrationList[0].Marker, q("$(REMOTE)"));
    EXPECT_EQ(RegistrationList[0].NetworkAddress, q("host a"));
    EXPECT_EQ(RegistrationList[0].NetworkProtocol, q("ncacn_ip_tcp"));
    EXPECT_EQ(RegistrationList[0].Authentication, 3);
    // A marker that names the registration file itself is replaced by the full path where that
    // file was installed.
    EXPECT_EQ(RegistrationList[1].Marker, q("C:\\KV\\X.REG"));
    EXPECT_TRUE(exits.empty());

    RegistrationList.clear();
    // The same line without its Remote1 entry. The copy must name the file and the missing key,
    // then end the setup with ExitFailure, which the fixture records in exits.
    writeFile(c + q("/WINDOWS/SETUP.LST"), "[Files]\nFile1=1,,R.EXE,R.EXE,,$(REMOTE),,1/1/96,1\n");
    machine.answers = {vb::vbNo, vb::vbYes}; // the overwrite warning
    CopySectionFiles(q("Files"));
    EXPECT_EQ(machine.boxes.back().prompt,
              LoadResText(470, {q("|1"), q("R.EXE"), q("|2"), q("Remote1")}));
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
}

TEST(CopyProgress, WhileCopyingTheExtremesAreNotShown) {
    EXPECT_EQ(ProgressPercent(0.0, false), 1);
    EXPECT_EQ(ProgressPercent(1.0, false), 99);
    EXPECT_EQ(ProgressPercent(0.0, true), 0);
    EXPECT_EQ(ProgressPercent(1.0, true), 100);
    EXPECT_EQ(ProgressPercent(0.444, false), 44);
    // 44.5 goes up to 45 and not to the even 44, so halves are not rounded the way Visual Basic's
    // own conversions do it.
    EXPECT_EQ(ProgressPercent(0.445, false), 45);
}

} // namespace
