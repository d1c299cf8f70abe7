/*
 * Checks how the setup program measures the room its files need on each drive, and where it
 * decides to put split files together. The measuring tests write a list into the machine's C:
 * drive, then call InitDriveTables, MeasureSection and, where the verdict matters,
 * VerifyFreeSpace, in that order, because the last one judges the rows the others filled. Results
 * are read from program-wide variables, so a test starts its tables afresh before it measures.
 * Expected sums are written in units of the real drive's cluster and hold on hosts with different
 * file systems.
 */
#include "setup/DiskSpace.h"
#include "platform/forms/MsgBox.h"
#include "platform/machine/Machine.h"
#include "platform/setupkit/SetupKit.h"
#include "tests/setup/SetupFixture.h"

using kvtest::q;
using namespace kvsetup;

namespace {

class DiskSpace : public kvtest::SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        // The tests change TMP and TEMP for the whole process, so the old values are kept for
        // TearDown. Both are removed here, so that a host's own setting cannot decide TempDir.
        savedTmp = qgetenv("TMP");
        savedTemp = qgetenv("TEMP");
        qunsetenv("TMP");
        qunsetenv("TEMP");
        JoinFileSpace = 0;
        SpaceWindowShown = false;
        TempDir.clear();
        // Stands in for the window: it counts the call and answers at once with windowAnswer, 1
        // for Install Now and 2 for Change Drive. It holds this, so TearDown has to take it out
        // before the fixture goes.
        setDiskSpaceWindow([this] {
            ++windows;
            return windowAnswer;
        });
        win::machine::setCurrentDrive(QLatin1Char('C'));
        cluster = kvstkit::AllocUnit();
        // With a unit of one byte nothing would be rounded and the sums in the tests would prove
        // nothing.
        ASSERT_GT(cluster, 1);
    }
    void TearDown() override {
        setDiskSpaceWindow({});
        restore("TMP", savedTmp);
        restore("TEMP", savedTemp);
        SetupTest::TearDown();
    }
    static void restore(const char* name, const QByteArray& value) {
        // qgetenv gives a null array for a variable that did not exist; it is then removed again,
        // not set to an empty text.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    void list(const QByteArray& files) {
        writeFile(c + q("/WINDOWS/SETUP.LST"), "[Files]\n" + files);
    }
    QByteArray sizes(std::int64_t n) { return QByteArray::number(qlonglong(n)); }
    std::int64_t cluster = 0;
    int windows = 0;
    int windowAnswer = 1;
    QByteArray savedTmp, savedTemp;
};

TEST_F(DiskSpace, SizesAreRoundedToTheDrivesAllocationUnit) {
    InitDriveTables();
    EXPECT_TRUE(DriveLetters.isEmpty());
    list("File1=1,,A,A,,,,1/1/96,1\n"
         "File2=1,,B,B,,,,1/1/96," +
         sizes(cluster) +
         "\n"
         "File3=1,,C,C,,,,1/1/96," +
         sizes(cluster + 1) +
         "\n"
         "File4=1,,D,D,,,,1/1/96,0\n");
    MeasureSection(q("Files"));
    EXPECT_EQ(DriveLetters, q("C"));
    ASSERT_EQ(DriveSpaceTable.size(), 1u);
    EXPECT_EQ(DriveSpaceTable[0].ClusterBytes, cluster);
    EXPECT_GT(DriveSpaceTable[0].FreeBytes, 0);
    EXPECT_EQ(SectionBytes, 4 * cluster);
    // One byte takes one unit, a full unit one, a byte more two, and the empty file none: 4 in
    // all. No destination exists yet, so nothing is taken off and the drive needs the same sum.
    EXPECT_EQ(DriveSpaceTable[0].NeededBytes, 4 * cluster);
    EXPECT_EQ(RoundToCluster(1, q("c:")), cluster);
    EXPECT_EQ(RoundToCluster(5, q("Q")), 5); // a drive not in the table
    // A unit that is no power of two, as an odd file system may have.
    DriveSpaceTable[0].ClusterBytes = 1000;
    EXPECT_EQ(RoundToCluster(1, q("C")), 1000);
    EXPECT_EQ(RoundToCluster(2000, q("C")), 2000);
    // One byte over two units takes a third, while 2000 stays as it is. Masking off low bits would
    // give this for powers of two only.
    EXPECT_EQ(RoundToCluster(2001, q("C")), 3000);
    EXPECT_TRUE(machine.boxes.empty());
}

TEST_F(DiskSpace, ReplacedFilesAndSplitFilesCountOnce) {
    writeFile(c + q("/KV/OLD.DLL"), QByteArray(100, 'x'));
    writeFile(c + q("/KV/BIG.DLL"), QByteArray(int(cluster) * 3, 'x'));
    // A split file is measured against the file its first line names.
    writeFile(c + q("/KV/JOINED"), QByteArray(int(cluster), 'x'));
    InitDriveTables();
    list("File1=1,,OLD,OLD.DLL,,,,1/1/96," + sizes(cluster) +
         "\n"                                  // needs c - 100
         "File2=1,,BIG,BIG.DLL,,,,1/1/96,10\n" // nothing: larger now
         "File3=1,s,P1,JOINED,,,,1/1/96," +
         sizes(2 * cluster + 1) +
         "\n"
         "File4=2,s,P2,JOINED\n"
         "File5=3,,P3,JOINED\n");
    MeasureSection(q("Files"));
    // The section's sum ignores what is on the disk: the 10 bytes of BIG.DLL still take a full
    // unit. The split file counts once, with 2 * cluster + 1 rounded up to three units, as its
    // later lines carry no size.
    EXPECT_EQ(SectionBytes, cluster + cluster + 3 * cluster);
    // An old file is taken off with its exact length, not rounded. One that is larger than its
    // replacement counts 0, since a negative need would hide what other files require. For JOINED,
    // 3 units less the 1 present leave 2.
    EXPECT_EQ(DriveSpaceTable[0].NeededBytes, (cluster - 100) + 0 + 2 * cluster);
    // Joining needs the full rounded size, whatever already stands at the destination.
    EXPECT_EQ(JoinFileSpace, 3 * cluster);
    EXPECT_EQ(ExistingFileSize, cluster);
}

TEST_F(DiskSpace, TheJoinFileGoesToTheTemporaryDriveOrTheRoomiest) {
    // TMP on a drive that is no destination: row 1 with nothing required, the join room on it.
    QDir().mkpath(machine.root() + q("/tmpdrive"));
    writeFile(machine.root() + q("/drives.ini"),
              ("[Drives]\nT=" + machine.root() + q("/tmpdrive\n")).toUtf8());
    qputenv("TMP", "t:\\temp");
    QDir().mkpath(machine.root() + q("/tmpdrive/TEMP"));
    InitDriveTables();
    EXPECT_EQ(TempDir, q("T:\\TEMP\\"));
    list("File1=1,s,P1,J,,,,1/1/96,10\nFile2=1,,P2,J\n");
    MeasureSection(q("Files"));
    // A drive's place in DriveLetters is its row in the table: T, the temporary drive, is entered
    // before C, the section's destination.
    EXPECT_EQ(DriveLetters, q("TC"));
    EXPECT_EQ(DriveSpaceTable[0].NeededBytes, 0);
    EXPECT_TRUE(VerifyFreeSpace());
    // Measuring left this row at 0; the room for joining is charged to the drive by
    // VerifyFreeSpace, once the place is settled.
    EXPECT_EQ(DriveSpaceTable[0].NeededBytes, JoinFileSpace);
    EXPECT_EQ(TempDir, q("T:\\TEMP\\"));
    EXPECT_EQ(windows, 0);

    // Without TMP and TEMP: no question about them, the roomiest destination drive's root.
    qunsetenv("TMP");
    // The environment is read here, so the change to TMP shows only after the tables are set up
    // again.
    InitDriveTables();
    EXPECT_TRUE(TempDir.isEmpty());
    MeasureSection(q("Files"));
    EXPECT_TRUE(VerifyFreeSpace());
    EXPECT_EQ(TempDir, q("C:\\"));
    EXPECT_TRUE(machine.boxes.empty());
}

TEST_F(DiskSpace, AShortDriveShowsTheWindowUntilInstallNowIsChosen) {
    InitDriveTables();
    list("File1=1,,A,A,,,,1/1/96,10\n");
    MeasureSection(q("Files"));
    DriveSpaceTable[0].FreeBytes = -1; // a failed query makes the drive short
    windowAnswer = 2;                  // Change Drive
    EXPECT_FALSE(VerifyFreeSpace());
    EXPECT_EQ(windows, 1);
    windowAnswer = 1; // Install Now: not shown again in this run
    EXPECT_TRUE(VerifyFreeSpace());
    // The drive is still short, yet the choice made one call earlier stands, and the count stays
    // at 2.
    EXPECT_TRUE(VerifyFreeSpace());
    EXPECT_EQ(windows, 2);
    // No drive with room to spare: the join file goes to the destination drive's root,
    // never the current folder.
    EXPECT_EQ(TempDir, q("C:\\"));
}

TEST_F(DiskSpace, ADriveWhoseFiguresCannotBeReadIsReported) {
    QDir().mkpath(machine.root() + q("/gone"));
    writeFile(machine.root() + q("/drives.ini"),
              ("[Drives]\nG=" + machine.root() + q("/gone\n")).toUtf8());
    QDir(machine.root() + q("/gone")).removeRecursively();
    // G: stays mapped while its folder is gone, and Q: is not mapped at all. Both queries show a
    // box and return -1, so a caller can tell failure from a full drive.
    EXPECT_EQ(FreeSpaceOf(q("G:\\APPS")), -1);
    EXPECT_EQ(ClusterSizeOf(q("Q:")), -1);
    ASSERT_EQ(machine.boxes.size(), 2u);
    EXPECT_TRUE(machine.boxes[0].prompt.endsWith(
        q("\n\nError determining disk space free for drive G:\\APPS")));
    EXPECT_TRUE(
        machine.boxes[1].prompt.endsWith(q("\n\nError determining allocation unit for drive Q:")));
    EXPECT_EQ(win::machine::currentDrive(), QLatin1Char('C')); // put back
}

} // namespace
