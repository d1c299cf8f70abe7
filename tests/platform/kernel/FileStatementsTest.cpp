/*
 * Runs the Basic file statements of the vb namespace on a real folder tree: the statements get
 * Windows paths, and the outcome is read back through Qt under the Linux path. The fixture builds
 * the same small tree for each test, and failures are compared by run-time error number. Dir and
 * the current directory keep state between calls, so the order of calls within a test matters. One
 * test starts this program a second time, to run only the copier test, whose copy the system kills
 * half-way.
 */
#include "platform/kernel/Kernel.h"
#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestMachine.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

using kvtest::MachineTest;

namespace {

using kvtest::q;

// The number of the run-time error a statement raises; 0 when it raises none.
int errorOf(const std::function<void()>& statement) {
    try {
        statement();
    } catch (const vb::RuntimeError& e) {
        // Only run-time errors of the statements are turned into numbers; an exception of another
        // type leaves this function and fails the test.
        return e.number();
    }
    return 0;
}

class FileStatements : public MachineTest {
protected:
    void SetUp() override {
        c = machine.root() + q("/drive_c");
        write(q("/Data/Notes.TXT"), "notes");
        write(q("/Data/todo.txt"), "todo list");
        write(q("/Data/readme"), "readme");
        // The owner's execute permission makes this file a program, which the statements show as
        // KVRemind.exe although its name on disk has no ending.
        write(q("/Data/KVRemind"), "#!/bin/sh\n", QFileDevice::ExeOwner);
        // A folder with the name of a text file, so that a pattern such as *.txt has to tell files
        // from folders.
        QDir().mkpath(c + q("/Data/Archive.txt"));
        QDir().mkpath(c + q("/Data/Old"));
    }
    // Takes a path below drive C with forward slashes and creates the folders it needs. The extra
    // permissions are added to those the file already has. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void write(const QString& path, const QByteArray& data, QFileDevice::Permissions extra = {}) {
        QDir().mkpath(QFileInfo(c + path).path());
        QFile f(c + path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
        f.close();
        if (extra)
            f.setPermissions(f.permissions() | extra);
    }
    QByteArray read(const QString& path) const {
        QFile f(c + path);
        // The text for a file that cannot be opened keeps it apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    QStringList all(const char* pattern, int attributes = vb::vbNormal) {
        QStringList names;
        // The first call starts the search and each call without arguments continues it. There is
        // one search and no handle to it, so nothing inside the loop may call Dir with a pattern.
        for (QString n = vb::Dir(q(pattern), attributes); !n.isEmpty(); n = vb::Dir())
            names << n;
        return names;
    }
    // The Linux path of drive C, without a slash at the end; the paths added to it begin with one.
    QString c;
};

TEST_F(FileStatements, DirListsMatchesWithoutRegardToCase) {
    // Names come sorted without regard to case and in their spelling on disk. vbDirectory adds
    // folders to the files and does not replace them. The pattern *.* also finds readme, which has
    // no dot, and a missing folder or drive gives an empty list, not an error.
    struct Case {
        const char* pattern;
        int attributes;
        QStringList names;
    } cases[] = {
        {"C:\\Data\\*.txt", vb::vbNormal, {q("Notes.TXT"), q("todo.txt")}},
        {"c:\\data\\*.TXT", vb::vbDirectory, {q("Archive.txt"), q("Notes.TXT"), q("todo.txt")}},
        {"C:\\Data\\*.*",
         vb::vbNormal,
         {q("KVRemind.exe"), q("Notes.TXT"), q("readme"), q("todo.txt")}},
        {"C:\\Data\\",
         vb::vbNormal,
         {q("KVRemind.exe"), q("Notes.TXT"), q("readme"), q("todo.txt")}},
        {"C:\\Data\\*.exe", vb::vbNormal, {q("KVRemind.exe")}},
        {"C:\\Data\\kvremind.EXE", vb::vbNormal, {q("KVRemind.exe")}},
        {"C:\\Data\\KVRemind", vb::vbNormal, {}}, // a program goes by its Windows name
        {"C:/DATA/t?do.*", vb::vbNormal, {q("todo.txt")}},
        {"C:\\Data\\NOTES.txt", vb::vbNormal, {q("Notes.TXT")}},
        {"C:\\Data\\old", vb::vbNormal, {}},
        {"C:\\Data\\old", vb::vbDirectory, {q("Old")}},
        {"C:\\Data\\*x*t", vb::vbNormal, {q("Notes.TXT"), q("todo.txt")}},
        {"C:\\Data\\none*", vb::vbNormal, {}},
        {"C:\\Missing\\*.*", vb::vbNormal, {}},
        {"Q:\\*.*", vb::vbNormal, {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(all(k.pattern, k.attributes), k.names) << k.pattern;

    // Relative to the current directory, and "" once the matches are used up.
    vb::ChDir(q("C:\\Data"));
    EXPECT_EQ(vb::Dir(q("*.txt")), q("Notes.TXT"));
    EXPECT_EQ(vb::Dir(), q("todo.txt"));
    EXPECT_EQ(vb::Dir(), QString());
    EXPECT_EQ(vb::Dir(), QString());
}

TEST_F(FileStatements, FileDateTimeAndFileLen) {
    EXPECT_EQ(vb::FileLen(q("c:\\data\\TODO.TXT")), 9);
    EXPECT_EQ(vb::FileLen(q("C:\\Data\\KVRemind.exe")), 10);
    const QDateTime when = QDateTime::fromString(q("2024-03-05T10:20:30"), Qt::ISODate);
    QFile f(c + q("/Data/todo.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(vb::FileDateTime(q("C:\\DATA\\todo.txt")), when);
    // A missing file, folder or drive all give 53 here, whereas statements that write tell a
    // missing folder apart with 76.
    for (const char* missing : {"C:\\Data\\none.txt", "C:\\None\\x.txt", "Q:\\x.txt"}) {
        EXPECT_EQ(errorOf([&] { vb::FileLen(q(missing)); }), 53) << missing;
        EXPECT_EQ(errorOf([&] { vb::FileDateTime(q(missing)); }), 53) << missing;
    }
    EXPECT_EQ(errorOf([&] { vb::FileLen(q("C:\\Data\\Old")); }), 53);
}

TEST_F(FileStatements, FileCopyReplacesTheDestinationWhole) {
    // Longer than the source, so a copy that wrote over the old file without shortening it would
    // leave a tail behind.
    write(q("/Data/copy.txt"), "older and longer contents");
    QFile::setPermissions(c + q("/Data/todo.txt"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The destination differs in case from the file on disk, and must replace that file instead of
    // creating a second one beside it.
    vb::FileCopy(q("C:\\data\\TODO.txt"), q("C:\\Data\\COPY.TXT"));
    EXPECT_EQ(read(q("/Data/copy.txt")), QByteArray("todo list"));
    EXPECT_EQ(QFile::permissions(c + q("/Data/copy.txt")),
              QFile::permissions(c + q("/Data/todo.txt")));
    EXPECT_EQ(QFileInfo(c + q("/Data/copy.txt")).lastModified(),
              QFileInfo(c + q("/Data/todo.txt")).lastModified());

    // A program stays a program.
    vb::MkDir(q("C:\\Bin"));
    vb::FileCopy(q("C:\\Data\\KVRemind.exe"), q("C:\\Bin\\KVRemind"));
    EXPECT_TRUE(QFileInfo(c + q("/Bin/KVRemind")).isExecutable());

    // 53 means that the source is no file, 76 that the destination's folder or drive is missing,
    // and 75 that the destination is a folder.
    struct Case {
        const char* from;
        const char* to;
        int error;
    } cases[] = {
        {"C:\\Data\\none.txt", "C:\\Data\\x.txt", 53}, {"C:\\Data\\Old", "C:\\Data\\x.txt", 53},
        {"C:\\Data\\todo.txt", "C:\\None\\x.txt", 76}, {"C:\\Data\\todo.txt", "C:\\Data\\Old", 75},
        {"C:\\Data\\todo.txt", "Q:\\x.txt", 76},
    };
    for (const Case& k : cases)
        EXPECT_EQ(errorOf([&] { vb::FileCopy(q(k.from), q(k.to)); }), k.error) << k.from;

    // Linux lets a file be replaced by renaming another over it, whatever its own permissions are.
    // A read-only destination must be refused all the same, with its contents kept.
    QFile::setPermissions(c + q("/Data/copy.txt"), QFileDevice::ReadOwner);
    EXPECT_EQ(errorOf([&] { vb::FileCopy(q("C:\\Data\\Notes.txt"), q("C:\\Data\\copy.txt")); }),
              75);
    EXPECT_EQ(read(q("/Data/copy.txt")), QByteArray("todo list"));
}

TEST_F(FileStatements, AFailedFileCopyLeavesTheOldDestination) {
    write(q("/Data/big.bin"), QByteArray(200000, 'b'));
    write(q("/Data/copy.bin"), "old copy");
    // The file size limit fails the copy half-way, as a full disk would.
    int error = 0;
    {
        // The source has 200000 bytes, twice what may be written. The limit lasts for this block
        // only.
        const kvtest::FileSizeLimit limit(100000);
        error = errorOf([] { vb::FileCopy(q("C:\\Data\\big.bin"), q("C:\\Data\\copy.bin")); });
    }

    EXPECT_EQ(error, 61);
    EXPECT_EQ(read(q("/Data/copy.bin")), QByteArray("old copy"));
    // Temporary names start with a dot, so hidden files must be listed or a leftover would go
    // unseen.
    EXPECT_EQ(QDir(c + q("/Data")).entryList(QDir::Files | QDir::Hidden).filter(q("copy-")),
              QStringList());
}

const char* copierVariable = "KV_TEST_KILLED_COPY_ROOT";

// Run by the test below as a process of its own: killed by the system in the middle of the
// copy, once the copy has written more than the file size limit lets it.
TEST(KilledCopy, Copier) {
    const QString root = qEnvironmentVariable(copierVariable);
    // The variable is set only for the second process. In a normal run the test must stop here, or
    // it would lower the limits of the whole test program.
    if (root.isEmpty())
        GTEST_SKIP() << "runs as the second process of the test below";
    win::machine::setRoot(root);
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    // An ignored signal stays ignored in a started program, and the write would then fail with an
    // error instead of ending the process.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered, to 1 MiB, far below the 8 MiB of the file to copy.
    limit.rlim_cur = 1 << 20;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    vb::FileCopy(q("C:\\Data\\data.qdb"), q("C:\\Data\\data.kvb"));
    ADD_FAILURE() << "the copy was not killed";
}

TEST_F(FileStatements, ACopyKilledHalfWayLeavesNothingTheNextCopyKeeps) {
    write(q("/Data/data.qdb"), QByteArray(8 << 20, 'd'));
    write(q("/Data/data.kvb"), "old backup");
    auto temporaries = [&] {
        return QDir(c + q("/Data"))
            .entryList({q(".data.kvb.copy-*")}, QDir::Files | QDir::Hidden);
    };
    QStringList left;
    // The first round leaves a temporary behind, and the second has to remove it before it is
    // killed in turn. So one is found after each round, never two.
    for (int kill = 0; kill < 2; ++kill) {
        QProcess copier;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(copierVariable), machine.root());
        copier.setProcessEnvironment(env);
        copier.start(QCoreApplication::applicationFilePath(),
                     {q("--gtest_filter=KilledCopy.Copier")});
        ASSERT_TRUE(copier.waitForFinished(60000));
        // Qt reports an end by signal as a crash. A copier that was skipped or finished its copy
        // would exit normally and stop the test here.
        ASSERT_EQ(copier.exitStatus(), QProcess::CrashExit) << copier.readAll().constData();
        // The killed copy left its half; the one killed before it was removed first.
        ASSERT_EQ(temporaries().size(), 1);
        EXPECT_FALSE(left.contains(temporaries()[0]));
        // The system writes up to the limit and sends the signal at the next write, so the half is
        // exactly 1 MiB.
        EXPECT_EQ(QFileInfo(c + q("/Data/") + temporaries()[0]).size(), 1 << 20);
        left << temporaries();
    }
    EXPECT_EQ(read(q("/Data/data.kvb")), QByteArray("old backup"));

    // A copy that runs in another process holds its temporary: that one stays.
    const QString running = c + q("/Data/.data.kvb.copy-running");
    write(q("/Data/.data.kvb.copy-running"), "half");
    // A flock lock belongs to the opened file and not to the process, so this one holds against
    // the copy below just as one from another process would.
    const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // A copy to another destination leaves them all.
    vb::FileCopy(q("C:\\Data\\todo.txt"), q("C:\\Data\\todo.kvb"));
    // The half of the last killed copy and the locked one.
    EXPECT_EQ(temporaries().size(), 2);

    // The same destination again: the half that nobody holds is removed, the locked one stays, and
    // the copy itself is completed.
    vb::FileCopy(q("C:\\Data\\data.qdb"), q("C:\\Data\\data.kvb"));
    EXPECT_EQ(temporaries(), QStringList{q(".data.kvb.copy-running")});
    EXPECT_EQ(QFileInfo(c + q("/Data/data.kvb")).size(), 8 << 20);
    ::close(held);
}

TEST_F(FileStatements, KillDeletesEveryMatchingFile) {
    vb::Kill(q("c:\\data\\*.TXT"));
    // The pattern matched the folder Archive.txt too, but Kill deletes files only.
    EXPECT_EQ(all("C:\\Data\\*.*", vb::vbDirectory),
              (QStringList{q("Archive.txt"), q("KVRemind.exe"), q("Old"), q("readme")}));
    vb::Kill(q("C:\\Data\\kvremind.exe"));
    EXPECT_FALSE(QFile::exists(c + q("/Data/KVRemind")));

    struct Case {
        const char* pattern;
        int error;
    } cases[] = {
        {"C:\\Data\\*.txt", 53}, // only a folder matches
        {"C:\\Data\\none", 53},
        {"C:\\Data\\", 53},
        {"C:\\None\\*.*", 76},
    };
    for (const Case& k : cases)
        EXPECT_EQ(errorOf([&] { vb::Kill(q(k.pattern)); }), k.error) << k.pattern;

    // Linux asks for rights on the folder when a file is deleted, not on the file, so the refusal
    // has to come from Kill itself.
    QFile::setPermissions(c + q("/Data/readme"), QFileDevice::ReadOwner);
    EXPECT_EQ(errorOf([] { vb::Kill(q("C:\\Data\\readme")); }), 75);
    EXPECT_TRUE(QFile::exists(c + q("/Data/readme")));
}

TEST_F(FileStatements, NameRenamesFilesAndFolders) {
    vb::Name(q("C:\\data\\todo.txt"), q("C:\\Data\\Old\\Done.txt"));
    EXPECT_EQ(read(q("/Data/Old/Done.txt")), QByteArray("todo list"));
    // Source and destination are the same file when case is ignored, which must not count as a
    // destination that already exists.
    vb::Name(q("C:\\Data\\old\\done.txt"), q("C:\\Data\\Old\\DONE.TXT")); // only the case
    EXPECT_EQ(QDir(c + q("/Data/Old")).entryList(QDir::Files), QStringList{q("DONE.TXT")});
    vb::Name(q("C:\\Data\\Old"), q("C:\\Data\\Older"));
    EXPECT_TRUE(QFileInfo(c + q("/Data/Older/DONE.TXT")).isFile());

    // The second case gives 58 because NOTES.txt is taken by Notes.TXT, which must keep its
    // contents.
    struct Case {
        const char* from;
        const char* to;
        int error;
    } cases[] = {
        {"C:\\Data\\none.txt", "C:\\Data\\x.txt", 53},
        {"C:\\Data\\readme", "C:\\Data\\NOTES.txt", 58},
        {"C:\\Data\\readme", "C:\\None\\readme", 76},
    };
    for (const Case& k : cases)
        EXPECT_EQ(errorOf([&] { vb::Name(q(k.from), q(k.to)); }), k.error) << k.from;
    EXPECT_EQ(read(q("/Data/Notes.TXT")), QByteArray("notes"));
}

TEST_F(FileStatements, MkDirAndRmDir) {
    vb::MkDir(q("C:\\Data\\New"));
    EXPECT_TRUE(QFileInfo(c + q("/Data/New")).isDir());
    vb::RmDir(q("c:\\data\\NEW\\"));
    EXPECT_FALSE(QFileInfo::exists(c + q("/Data/New")));

    // 75 when the name is taken, by a folder or by a file, and 76 when the folder above is
    // missing.
    EXPECT_EQ(errorOf([] { vb::MkDir(q("C:\\Data\\old")); }), 75);
    EXPECT_EQ(errorOf([] { vb::MkDir(q("C:\\Data\\readme")); }), 75);
    EXPECT_EQ(errorOf([] { vb::MkDir(q("C:\\None\\New")); }), 76);
    EXPECT_EQ(errorOf([] { vb::RmDir(q("C:\\Data")); }), 75); // not empty
    EXPECT_EQ(errorOf([] { vb::RmDir(q("C:\\None")); }), 76);
    EXPECT_EQ(errorOf([] { vb::RmDir(q("C:\\Data\\readme")); }), 76);
}

TEST_F(FileStatements, CurrentDriveAndDirectory) {
    EXPECT_EQ(vb::CurDir(), q("C:\\"));
    vb::ChDir(q("c:\\DATA\\old"));
    // The spelling on disk is given back, not the one passed to ChDir.
    EXPECT_EQ(vb::CurDir(), q("C:\\Data\\Old"));
    EXPECT_EQ(vb::FileLen(q("..\\todo.txt")), 9);
    // Each drive keeps a current directory of its own, which takes effect once ChDrive selects
    // that drive.
    vb::ChDir(q("Z:\\usr"));
    EXPECT_EQ(vb::CurDir(), q("C:\\Data\\Old")); // ChDir does not change the drive
    vb::ChDrive(q("z:\\"));
    EXPECT_EQ(vb::CurDir(), q("Z:\\usr"));
    vb::ChDrive(q("C"));
    EXPECT_EQ(errorOf([] { vb::ChDir(q("C:\\None")); }), 76);
    EXPECT_EQ(errorOf([] { vb::ChDir(q("C:\\Data\\readme")); }), 76);
    EXPECT_EQ(errorOf([] { vb::ChDrive(q("Q")); }), 68);
    // None of the failed calls has moved the current directory or drive.
    EXPECT_EQ(vb::CurDir(), q("C:\\Data\\Old"));
}

} // namespace
