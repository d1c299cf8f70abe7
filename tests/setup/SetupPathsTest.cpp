#include "setup/SetupPaths.h"
#include "platform/forms/MsgBox.h"
#include "platform/machine/Machine.h"
#include "platform/registry/Registry.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/setup/SetupFixture.h"

using kvtest::q;
using namespace kvsetup;

namespace {

using SetupPaths = kvtest::SetupTest;

// The first two characters decide: a path is refused when either is something other than a slash
// or backslash, and one too short to have them passes on what it has, so "" and "/" count as
// network paths. The share ends before the second backslash found from the third character on: in
// "//srv\share\d" the backslashes stand at 5 and 11 counted from 0, so 11 characters are kept.
TEST(SetupPathText, NetworkPathsAndTheirShare) {
    struct Case {
        const char* path;
        bool unc;
        std::optional<const char*> share;
    };
    const Case cases[] = {
        {"\\\\srv\\share\\dir\\f.txt", true, "\\\\srv\\share"},
        {"\\\\srv\\share", true, "\\\\srv\\share"}, // server and share only: the whole path
        {"//srv\\share\\d", true, "//srv\\share"},
        {"/\\srv", true, std::nullopt}, // no backslash from the third character on
        {"\\/srv\\share", true, "\\/srv\\share"},
        {"", true, std::nullopt},
        {"\\", true, std::nullopt},
        {"/", true, std::nullopt},
        {"C", false, std::nullopt},
        {"C\\", false, std::nullopt}, // a separator second only
        {"C:\\KV", false, std::nullopt},
        {"\\KV", false, std::nullopt},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(IsUncPath(q(k.path)), k.unc) << k.path;
        const auto share = UncSharePart(q(k.path));
        EXPECT_EQ(share.has_value(), k.share.has_value()) << k.path;
        // Both must hold a value before either is dereferenced; when one is missing, the check
        // above has already recorded the mismatch.
        if (share && k.share) {
            EXPECT_EQ(*share, q(*k.share)) << k.path;
        }
    }
}

// Name and extension stop at different characters. The name is cut at the last backslash, or
// failing that at the colon, so forward slashes stay in it; the extension search does stop at a
// forward slash, or "C:/KV.D/README" would give "D/README". The root is built from the drive
// letter, which is why "D:FILE.X" has one without any separator.
TEST(SetupPathText, NamePartsOfAPath) {
    struct Case {
        const char* path;
        const char* name;
        const char* extension;
        const char* root;
    };
    const Case cases[] = {
        {"C:\\KV\\DATA.DBF", "DATA.DBF", "DBF", "C:\\"},
        {"C:\\KV.D\\README", "README", "", "C:\\"},     // the last "." lies in a directory
        {"C:/KV.D/README", "/KV.D/README", "", "C:\\"}, // no backslash: after the ":"
        {"A.TAR.GZ", "A.TAR.GZ", "GZ", ""},
        {"D:FILE.X", "FILE.X", "X", "D:\\"},
        {"", "", "", ""},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(FileNamePart(q(k.path)), q(k.name)) << k.path;
        EXPECT_EQ(ExtensionOf(q(k.path)), q(k.extension)) << k.path;
        EXPECT_EQ(DriveRootOf(q(k.path)), q(k.root)) << k.path;
    }
    // A blank or a comma is enough to bring the quotes.
    EXPECT_EQ(QuoteIfNeeded(q("C:\\Program Files\\x")), q("\"C:\\Program Files\\x\""));
    EXPECT_EQ(QuoteIfNeeded(q("C:\\a,b")), q("\"C:\\a,b\""));
    EXPECT_EQ(QuoteIfNeeded(q("C:\\KV")), q("C:\\KV"));
    EXPECT_EQ(StripQuotes(q("\"C:\\a b\"")), q("C:\\a b"));
    // One pair comes off, not every quote at the ends.
    EXPECT_EQ(StripQuotes(q("\"\"x\"\"")), q("\"x\""));
}

// The current directory is set because a bare file name is completed from it. A file in a drive
// root gives "C:" without its backslash, a form that NormalizeDirPath refuses, so a caller has to
// add the backslash first.
TEST_F(SetupPaths, DirPartOfDropsTheNameAndTheTrailingBackslash) {
    ASSERT_TRUE(win::machine::setCurrentDirectory(q("C:\\WINDOWS")));
    struct Case {
        const char* path;
        const char* dir;
    };
    const Case cases[] = {
        {"C:\\KV\\DATA.DBF", "C:\\KV"}, {"C:\\KV\\", "C:\\KV"},      {"C:\\FILE.DLL", "C:"},
        {"C:/KV/DATA.DBF", "C:\\KV"},   {"DATA.DBF", "C:\\WINDOWS"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(DirPartOf(q(k.path)), q(k.dir)) << k.path;
}

// Drives are numbered from 0 for A:, so 2 is C: and 25 is Z:. The answers seen here are 3 for a
// fixed drive, 2 for a removable one and 1 for a letter that has no drive.
TEST_F(SetupPaths, DrivesComeFromTheMachine) {
    EXPECT_EQ(DriveTypeOf(2), 3);  // C:
    EXPECT_EQ(DriveTypeOf(25), 3); // Z:
    EXPECT_EQ(DriveTypeOf(3), 1);
    EXPECT_EQ(FirstFixedDrive(), q("C:\\")); // Z: is never the answer
    QDir().mkpath(machine.root() + q("/b"));
    // Written after the first lookups, so the checks below also show that the drive list is read
    // afresh. A: is passed over as removable, and B: now comes before C:.
    writeFile(machine.root() + q("/drives.ini"),
              ("[Drives]\nB=" + machine.root() + q("/b,fixed\nA=/tmp,removable\n")).toUtf8());
    EXPECT_EQ(DriveTypeOf(0), 2);
    EXPECT_EQ(FirstFixedDrive(), q("B:\\"));
}

TEST_F(SetupPaths, PlatformAndCommonFiles) {
    EXPECT_TRUE(UsesNewShell());
    EXPECT_TRUE(IsWin32Platform());
    EXPECT_EQ(CommonFilesPath(), q(""));
    win::HKEY key = 0;
    ASSERT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE,
                                 q("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), &key),
              0);
    // The size handed over leaves out the terminating zero, and the text must still come back
    // whole. The value has no trailing backslash; CommonFilesPath adds it.
    const QByteArray value("C:\\Program Files\\Common Files");
    win::RegSetValueExA(key, q("CommonFilesDir"), win::REG_SZ, value, value.size());
    win::RegCloseKey(key);
    EXPECT_EQ(CommonFilesPath(), q("C:\\Program Files\\Common Files\\"));
    // The registry value is still in place, so the empty path below comes from the platform
    // settings and not from a missing entry.
    writeFile(machine.root() + q("/machine.ini"), "[Platform]\nFamily=NT\nNewShell=0\n");
    EXPECT_FALSE(UsesNewShell());
    EXPECT_EQ(CommonFilesPath(), q(""));
}

TEST_F(SetupPaths, FileAndDirectoryTestsNeverRaise) {
    writeFile(c + q("/KV/DATA.DBF"), "12345");
    QDir().mkpath(c + q("/KV/EMPTY"));
    EXPECT_TRUE(FileIsPresent(q("c:\\kv\\data.dbf")));
    EXPECT_TRUE(FileIsPresent(q("C:\\KV\\DATA.DBF\\"))); // the trailing backslash is dropped
    // A directory is not a file here, just as a file is not a directory for DirectoryExists below.
    EXPECT_FALSE(FileIsPresent(q("C:\\KV")));
    EXPECT_FALSE(FileIsPresent(q("Q:\\X")));
    EXPECT_TRUE(DirectoryExists(q("C:\\KV\\EMPTY")));
    EXPECT_FALSE(DirectoryExists(q("C:\\KV\\DATA.DBF")));
    EXPECT_FALSE(DirectoryExists(q("C:\\NONE")));
    EXPECT_TRUE(CanWriteTo(q("C:\\KV")));
    // The write test must leave no file of this name in the directory it tried.
    EXPECT_FALSE(QFileInfo::exists(c + q("/KV/KVSTTMP.CCT")));
    EXPECT_FALSE(CanWriteTo(q("C:\\NONE\\")));
    EXPECT_EQ(FileLength(q("C:\\KV\\DATA.DBF")), 5);
    // A missing file gives -1, which keeps it apart from an empty one of length 0.
    EXPECT_EQ(FileLength(q("C:\\KV\\NONE.DBF")), -1);
    // The lookups above that failed, on a missing drive, directory and file, must not leave an
    // error number behind for later code to trip over.
    EXPECT_EQ(vb::Err().Number, 0);
    // Both calls give the names in the case they have on disk, whatever case was typed. Unlike the
    // tests above, LongPathOf raises when the file is missing.
    EXPECT_EQ(LongPathOf(q("c:\\kv\\data.dbf")), q("C:\\KV\\DATA.DBF"));
    EXPECT_EQ(ShortPathOf(q("c:\\kv\\data.dbf")), q("C:\\KV\\DATA.DBF"));
    try {
        LongPathOf(q("C:\\KV\\NONE.DBF"));
        // Reached when the call returns normally; FAIL then records the failure and leaves the
        // case.
        FAIL() << "no error raised";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.number(), vb::errFileNotFound);
    }
}

// The current directory is C:\KV, yet "KV" is still refused: a relative path is not completed from
// it. In "C:\KV\..\OTHER\.\X" the ".." takes KV away and the "." vanishes, which leaves C:\OTHER\X
// and the added backslash.
TEST_F(SetupPaths, NormalizeDirPathGivesAFullPathOrNothing) {
    writeFile(c + q("/KV/DATA.DBF"), "x");
    ASSERT_TRUE(win::machine::setCurrentDirectory(q("C:\\KV")));
    struct Case {
        const char* typed;
        const char* result;
    };
    const Case cases[] = {
        {"C:\\KV", "C:\\KV\\"},
        {"C:\\KV\\", "C:\\KV\\"},
        {"C:\\", "C:\\"},
        {"c:\\new/sub", "C:\\new\\sub\\"}, // need not exist; slashes are separators
        {"c:/new/sub", ""},                // but the full path needs "X:\"
        {"C:\\KV\\..\\OTHER\\.\\X", "C:\\OTHER\\X\\"},
        {"KV", ""},               // relative
        {"C:", ""},               // a bare drive
        {"C:\\KV\\DATA.DBF", ""}, // a file
    };
    for (const Case& k : cases)
        EXPECT_EQ(NormalizeDirPath(q(k.typed), false, false), q(k.result)) << k.typed;
    // Several paths were refused above, but with the last argument false a refusal is silent.
    EXPECT_TRUE(machine.boxes.empty());

    // Must exist, with messages: the missing directory is named.
    EXPECT_EQ(NormalizeDirPath(q("C:\\NONE"), true, true), q(""));
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt,
              q("The directory doesn't exist!\n\nThe specified directory:\n\nC:\\NONE\n\n") +
                  LoadResText(429));
    EXPECT_EQ(machine.boxes[0].title, q("Invalid Directory Name"));
    EXPECT_EQ(machine.boxes[0].buttons, vb::vbExclamation);
}

// An unreadable drive brings its box even with both flags false, unlike a badly formed path. Retry
// tests the drive again, hence the second box, and Cancel gives the empty path.
TEST_F(SetupPaths, ADriveThatCannotBeReadIsOfferedForRetry) {
    machine.answers = {vb::vbRetry, vb::vbCancel};
    EXPECT_EQ(NormalizeDirPath(q("Q:\\APPS"), false, false), q(""));
    ASSERT_EQ(machine.boxes.size(), 2u);
    EXPECT_EQ(machine.boxes[0].prompt, vb::errorDescription(vb::errDeviceUnavailable) +
                                           q("\n\nCannot read drive Q:\\APPS\n\n") +
                                           LoadResText(402));
    EXPECT_EQ(machine.boxes[0].buttons, vb::vbRetryCancel | vb::vbExclamation);
    EXPECT_EQ(machine.boxes[0].title, q("Kestrova Setup"));
    // The busy pointer must be released on the way out through Cancel too, or the hourglass would
    // stay.
    EXPECT_EQ(BusyLevels(), 0);

    machine.boxes.clear();
    machine.answers = {vb::vbCancel};
    EXPECT_FALSE(CheckDriveReady(q("\\\\srv\\share\\x"), q("T")));
    ASSERT_EQ(machine.boxes.size(), 1u);
    // The runtime error's description stands in front, so just the end is compared. A network path
    // has its own wording and its own advice text.
    EXPECT_TRUE(machine.boxes[0].prompt.endsWith(
        q("Cannot read network path '\\\\srv\\share\\x'.\n\n") + LoadResText(450)));
    // The drive is what counts; the folder need not exist.
    EXPECT_TRUE(CheckDriveReady(q("C:\\ANY"), q("T")));
}

TEST_F(SetupPaths, CreateDirChainLogsEachDirectoryItMakes) {
    QDir().mkpath(c + q("/A"));
    startLog();
    ASSERT_TRUE(win::machine::setCurrentDirectory(q("C:\\WINDOWS")));
    // C:\A is already there and gets no log entry. The two new directories are logged as separate
    // actions, the parent committed before its child is opened.
    EXPECT_TRUE(CreateDirChain(q("C:\\A\\B\\C")));
    EXPECT_TRUE(QFileInfo(c + q("/A/B/C")).isDir());
    EXPECT_EQ(logText(), q("OPEN\t1\tCreateDir\t\"C:\\A\\B\"\n"
                           "COMMIT\t1\tCreateDir\t\"C:\\A\\B\"\n"
                           "OPEN\t1\tCreateDir\t\"C:\\A\\B\\C\"\n"
                           "COMMIT\t1\tCreateDir\t\"C:\\A\\B\\C\"\n"));
    EXPECT_EQ(win::machine::currentDirectory(), q("C:\\WINDOWS")); // put back
    // A file in the way: logged as an error, the action aborted.
    writeFile(c + q("/A/FILE"), "x");
    // Emptied so that the comparison below covers the second call alone.
    writeFile(c + q("/WINDOWS/ST.LOG"), "");
    // The chain stops at the part that fails, so SUB is never logged.
    EXPECT_FALSE(CreateDirChain(q("C:\\A\\FILE\\SUB\\")));
    EXPECT_EQ(logText(), q("OPEN\t1\tCreateDir\t\"C:\\A\\FILE\"\n"
                           "ERROR\tERROR:\tCould not create directory: C:\\A\\FILE\n"
                           "DURING\tDURING THIS ACTION:\tCreateDir\t\"C:\\A\\FILE\"\n"
                           "ABORT\t1\tCreateDir\t\"C:\\A\\FILE\"\n"));
}

TEST_F(SetupPaths, EnsureDirPathAsksUntilTheChainExists) {
    writeFile(c + q("/A/FILE"), "x");
    // Retry, then Ignore: false, and nothing ended.
    machine.answers = {vb::vbRetry, vb::vbIgnore};
    // The file is still in the way after Retry, so the second attempt fails as well and takes the
    // Ignore.
    EXPECT_FALSE(EnsureDirPath(q("C:\\A\\FILE\\SUB")));
    ASSERT_EQ(machine.boxes.size(), 2u);
    EXPECT_EQ(machine.boxes[0].prompt, q("Could not create directory:\nC:\\A\\FILE\\SUB"));
    // The second button is the default: Retry in this box, but Cancel in the Retry/Cancel box
    // further down.
    EXPECT_EQ(machine.boxes[0].buttons,
              vb::vbAbortRetryIgnore | vb::vbExclamation | vb::vbDefaultButton2);
    EXPECT_EQ(machine.boxes[0].title, q("Setup Message"));
    EXPECT_TRUE(exits.empty());

    // Without Ignore, Cancel asks to end the setup; the user declines, then the way is cleared.
    machine.boxes.clear();
    machine.answers = {vb::vbCancel};
    // Runs when the end of the setup is asked for. It removes the blocking file, so the attempt
    // that follows succeeds and the single queued answer is enough.
    onEndSetup = [this](int&) { QFile::remove(c + q("/A/FILE")); };
    EXPECT_TRUE(EnsureDirPath(q("C:\\A\\FILE\\SUB"), false));
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].buttons,
              vb::vbRetryCancel | vb::vbExclamation | vb::vbDefaultButton2);
    EXPECT_EQ(exits, (std::vector<int>{ExitAbort}));
    EXPECT_TRUE(QFileInfo(c + q("/A/FILE/SUB")).isDir());
}

// The prefix is cut to three letters. A number other than 0 is used as given, in hexadecimal, and
// no file is made: 0x1A gives KVS1A.TMP. With 0 a free number is looked for and the file is
// created, so with KVS1.TMP taken the answer is 2. Drive 16 is Q:, which does not exist, and gives
// 0.
TEST_F(SetupPaths, TempFileNamesInADriveRoot) {
    QString name;
    EXPECT_EQ(MakeTempFileName(2, q("KVSETUP"), 0x1A, name), 0x1A);
    EXPECT_EQ(name, q("C:\\KVS1A.TMP"));
    EXPECT_FALSE(QFileInfo::exists(c + q("/KVS1A.TMP")));
    writeFile(c + q("/KVS1.TMP"), "");
    EXPECT_EQ(MakeTempFileName(2, q("KVS"), 0, name), 2);
    EXPECT_EQ(name, q("C:\\KVS2.TMP"));
    EXPECT_TRUE(QFileInfo::exists(c + q("/KVS2.TMP")));
    EXPECT_EQ(MakeTempFileName(16, q("KVS"), 0, name), 0);
}

} // namespace
