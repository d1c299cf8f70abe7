/*
 * Checks the reading of the setup information file, from single fields up to whole numbered
 * sections, and the directory macros its lines may use. ParseFileLine looks up one numbered line,
 * breaks it into a FileRecord and keeps the destination of an unfinished split file in SplitChain
 * for the next call, so a pass has to take the lines in order from 1. The tests on the fixture
 * write a SETUP.LST and read it through that path. The SetupListFields tests hand text straight to
 * the field, date, version and size readers and need no machine.
 */
#include "setup/SetupList.h"
#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "platform/registry/Registry.h"
#include "platform/runtime/RuntimeError.h"
#include "setup/SetupPaths.h"
#include "tests/setup/SetupFixture.h"

#include <QDateTime>

using kvtest::q;
using namespace kvsetup;

namespace {

class SetupList : public kvtest::SetupTest {
protected:
    // The text ends at its first NUL, so a list that contains one has to go through writeFile with
    // an explicit length.
    void list(const char* text) { writeFile(c + q("/WINDOWS/SETUP.LST"), text); }
    // Reads the section as the callers do: from 1 until the first missing line.
    std::vector<FileRecord> readAll(const QString& section = q("Files")) {
        std::vector<FileRecord> records;
        // One record serves the whole pass, so whatever a line leaves out has to be reset by
        // ParseFileLine. The split-file test relies on this: its second part shows an empty
        // TargetDir, not the directory of the first.
        FileRecord r;
        for (int n = 1; ParseFileLine(section, n, r); ++n)
            records.push_back(r);
        return records;
    }
};

TEST_F(SetupList, KeysAreReadAsTheProfileReaderReadsThem) {
    list("[Setup]\ntitle = Kestrova  \nAppExe=\"Kestrova.exe\"\n[Files]\nFile1=x\n");
    // Section and key are matched without regard to case, and blanks around the equals sign and at
    // the end of the line are not part of the value.
    EXPECT_EQ(ReadListKey(SetupListPath, q("SETUP"), q("Title")), q("Kestrova"));
    EXPECT_EQ(ReadListKey(SetupListPath, q("Setup"), q("AppExe")), q("Kestrova.exe"));
    EXPECT_EQ(ReadListKey(SetupListPath, q("Setup"), q("DefaultDir")), q(""));
    // A missing file and a missing key both give an empty text, so a caller cannot tell them
    // apart.
    EXPECT_EQ(ReadListKey(q("C:\\WINDOWS\\NONE.LST"), q("Setup"), q("Title")), q(""));
    list(("[Setup]\nTitle=" + QByteArray(300, 'a') + "\n").constData());
    EXPECT_EQ(ReadListKey(SetupListPath, q("Setup"), q("Title")).size(), 254);
    // The quotes go first, then the text is cut at 254 characters and at a NUL, and blanks
    // left at its end go.
    writeFile(c + q("/WINDOWS/SETUP.LST"),
              QByteArray("[Setup]\nTitle=\"Kestrova \0more\"\nAppExe=\"K.exe  \"\n", 48));
    // Without its quotes the value is cut at the NUL, which leaves "Kestrova " with one blank, and
    // that goes last. Were the cut made first, the opening quote would have lost its partner.
    EXPECT_EQ(ReadListKey(SetupListPath, q("Setup"), q("Title")), q("Kestrova"));
    EXPECT_EQ(ReadListKey(SetupListPath, q("Setup"), q("AppExe")), q("K.exe"));
    list(("[Setup]\nTitle=" + QByteArray(253, 'a') + "  b\n").constData());
    // The value has 256 characters: 253 letters, two blanks and b. The cut at 254 keeps one blank,
    // and trimming that leaves 253.
    EXPECT_EQ(ReadListKey(SetupListPath, q("Setup"), q("Title")), QString(253, u'a'));
}

TEST_F(SetupList, AWholeFileLineFillsTheRecord) {
    list("[Files]\n"
         "File1=1,, \"a,b.dl_\" , \"c,d.dll\" ,$(AppPath)\\SUB,$(DLLSELFREGISTER),$(Shared),"
         "1/1/96,12345,1.2\n"
         "File2=2,,K.EX_,Kestrova.exe,,,,12/31/1999,7\n"
         "File3=1,,S.DL_,S.DLL,$(WinSysPathSysFile),,,2/29/96,0,4.3.2.1.9\n");
    const auto r = readAll();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].Disk, 1);
    EXPECT_FALSE(r[0].Split);
    // A comma inside quotes does not end the field, and the blanks outside the quotes are dropped.
    EXPECT_EQ(r[0].SourceName, q("a,b.dl_"));
    EXPECT_EQ(r[0].DestName, q("c,d.dll"));
    // The macro is replaced and a closing backslash added, so a file name can be appended as it
    // is.
    EXPECT_EQ(r[0].TargetDir, q("C:\\KV\\SUB\\"));
    EXPECT_EQ(r[0].Register, q("$(DLLSELFREGISTER)"));
    EXPECT_TRUE(r[0].IsShared);
    EXPECT_FALSE(r[0].IsSystemFile);
    EXPECT_EQ(r[0].FileDate, QDateTime(QDate(1996, 1, 1), QTime(0, 0)));
    EXPECT_EQ(r[0].FileSize, 12345);
    EXPECT_EQ(VersionMajor(r[0].FileVersion), 1);
    EXPECT_EQ(VersionMinor(r[0].FileVersion), 2);
    // Parts the version text leaves out are 0.
    EXPECT_EQ(VersionBuild(r[0].FileVersion), 0);
    EXPECT_EQ(VersionRevision(r[0].FileVersion), 0);

    // An empty directory field means the destination directory.
    EXPECT_EQ(r[1].TargetDir, q("C:\\KV\\"));
    EXPECT_EQ(r[1].FileDate.date(), QDate(1999, 12, 31));
    // A line without a version is marked with a value of its own, so it is not mistaken for
    // version 0.0.
    EXPECT_EQ(VersionMajor(r[1].FileVersion), NoVersionMajor); // no version given

    EXPECT_TRUE(r[2].IsSystemFile);
    EXPECT_EQ(r[2].TargetDir, q("C:\\WINDOWS\\SYSTEM\\"));
    // Each half holds two 16-bit parts, the first in the upper word: 4 and 3 here, 2 and 1 in the
    // other. The fifth part, 9, is ignored.
    EXPECT_EQ(r[2].FileVersion.dwFileVersionMS, (4u << 16) | 3u);
    EXPECT_EQ(r[2].FileVersion.dwFileVersionLS, (2u << 16) | 1u);
    EXPECT_TRUE(machine.boxes.empty());
}

TEST_F(SetupList, SplitFilesListTheirPartsUnderOneDestination) {
    list("[Files]\n"
         "File1=1,split,BIG.1,BIG.DAT,$(AppPath),,,1/1/96,3000000\n"
         "File2=2,split,BIG.2,big.dat\n"
         "File3=3,,BIG.3,BIG.DAT\n"
         "File4=3,,SMALL,SMALL,,,,1/1/96,1\n");
    const auto r = readAll();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[0].Split);
    EXPECT_EQ(r[0].FileSize, 3000000);
    EXPECT_TRUE(r[1].Split);
    // A later part has just four fields; directory, date and size belong to the first line. Its
    // destination must repeat the first line's, though big.dat shows that case does not matter.
    EXPECT_EQ(r[1].TargetDir, q(""));
    EXPECT_FALSE(r[2].Split);
    EXPECT_EQ(r[3].DestName, q("SMALL"));
    // The part without a split mark, File3, closes the chain, so File4 may name a new destination.
    EXPECT_TRUE(SplitChain.isEmpty());
    EXPECT_TRUE(machine.boxes.empty());
}

TEST_F(SetupList, AnInvalidLineIsNamedAndEndsTheSetup) {
    // Each list breaks one rule at its last line.
    const char* lists[] = {
        "File1=0,,A,A,,,,1/1/96,1",                              // disk below 1
        "File1=1,A,A,,,,1/1/96,1",                               // no second comma
        "File1=1,,\\\\srv\\A,A,,,,1/1/96,1",                     // network source
        "File1=1,,A,\"A,,,,1/1/96,1",                            // quote not closed
        "File1=1,,\"A\" x,A,,,,1/1/96,1",                        // text after a quote
        "File1=1,, ,A,,,,1/1/96,1",                              // empty source
        "File1=1,,A,B",                                          // part line, no split
        "File1=1,s,A,B,,,,1/1/96,1\nFile2=1,,A2,C",              // another destination
        "File1=1,s,A,B,,,,1/1/96,1\nFile2=1,,C,C,,,,1/1/96,1",   // whole line, chain open
        "File1=1,,A,A,$(WinSysPathSysFile),,$(Shared),1/1/96,1", // shared system file
        "File1=1,,A,A,,,Yes,1/1/96,1",                           // unknown shared mark
        "File1=1,,A,A,,,,2/30/96,1",                             // no such date
        "File1=1,,A,A,,,,1/1/96,-1",                             // negative size
        "File1=1,,A,A,,,,1/1/96,9.3e18",                         // size beyond 64 bits
        "File1=1,,A,A,Q:\\X,,,1/1/96,1",                         // unreadable drive
        "File1=1,,A,A,\\\\srv\\share\\,,,1/1/96,1",              // network directory
        "File1=1,,A,A,C:\\X",                                    // no registration field
        "File1=1,s,A,B,,,,1/1/96,1\nFile2=1,s,A2,B",             // chain open at the end
    };
    machine.answers.clear();
    for (const char* body : lists) {
        list((QByteArray("[Files]\n") + body + "\n").constData());
        machine.boxes.clear();
        exits.clear();
        // Set again for each list, since the test of an unreadable drive uses up an answer before
        // the line is refused.
        machine.answers = {vb::vbCancel}; // the drive test's Retry/Cancel, where it asks
        // The handler of EndSetup returns here, so the pass goes on after the error until
        // ParseFileLine gives false; a second report would show up as a second exit code.
        readAll();
        ASSERT_FALSE(machine.boxes.empty()) << body;
        // Where the drive test asks first, its box comes before the one about the line, so the
        // last box is the one to check.
        const auto& box = machine.boxes.back();
        // Takes the text after the first equals sign of the last line: "File1=1,,A,B" gives
        // "1,,A,B".
        const QString lastLine = QString::fromUtf8(body).section(q("\n"), -1).section(q("="), 1);
        // In this list both lines are sound by themselves. The fault is found when File3 turns out
        // to be missing, so the message has no line to quote.
        const bool chainOpenAtEnd = QByteArray(body).endsWith("A2,B");
        EXPECT_EQ(box.prompt, q("C:\\WINDOWS\\SETUP.LST\n\nInvalid line in setup information "
                                "file!\n\nSection:  Files\n") +
                                  (chainOpenAtEnd ? q("") : lastLine))
            << body;
        EXPECT_EQ(box.buttons, vb::vbCritical);
        EXPECT_EQ(box.title, q("Kestrova Setup"));
        EXPECT_EQ(exits, (std::vector<int>{ExitFailure})) << body;
        // The chain is cleared on failure too, or the next list would be measured against a
        // destination from this one.
        EXPECT_TRUE(SplitChain.isEmpty());
    }
}

TEST_F(SetupList, EveryPassStartsWithoutASplitFile) {
    SplitChain = q("LEFT.OVER");
    list("[Files]\nFile1=1,,A,A,,,,1/1/96,1\n");
    EXPECT_EQ(readAll().size(), 1u);
    EXPECT_TRUE(machine.boxes.empty());
}

TEST_F(SetupList, EveryPassReadsTheListAsItIsThen) {
    list("[Files]\nFile1=1,,A,A,,,,1/1/96,1\n");
    ASSERT_EQ(readAll().size(), 1u);
    // One letter replaces another, so neither the file's size nor, on a coarse clock, its time
    // gives the change away. A copy of the list kept between passes would have to compare the
    // contents.
    list("[Files]\nFile1=1,,B,B,,,,1/1/96,1\n"); // the same size, at once
    const auto r = readAll();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].DestName, q("B"));
    // Written again with its old time put back: still seen.
    const QString path = c + q("/WINDOWS/SETUP.LST");
    const QDateTime written = QFileInfo(path).lastModified();
    list("[Files]\nFile1=1,,C,C,,,,1/1/96,1\n");
    // ReadWrite leaves the contents as they are, where WriteOnly alone would empty the file;
    // setFileTime needs the file open.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    const auto again = readAll();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].DestName, q("C"));
}

TEST_F(SetupList, AGapInTheNumberingEndsTheReading) {
    list("[Files]\nFile1=1,,A,A,,,,1/1/96,1\nFile2=1,,B,B,,,,1/1/96,1\n"
         "File4=1,,D,D,,,,1/1/96,1\n");
    // File3 is missing, so File4 is never reached. A section that does not exist reads as one
    // without lines.
    EXPECT_EQ(readAll().size(), 2u);
    EXPECT_EQ(readAll(q("Other")).size(), 0u);
}

TEST_F(SetupList, SectionsAndLinesAreFoundWithoutRegardToCase) {
    list("[FILES]\nfile1=1,,A,A,,,,1/1/96,1\nFILE2=1,,B,B,,,,1/1/96,2\nFile10=1,,J,J,,,,1/1/96,3\n"
         "[Other]\nFile1=1,,O,O,,,,1/1/96,4\n");
    // Two lines each time: File10 must not be taken for File1, and it is not reached, because
    // File3 is missing.
    for (const char* section : {"Files", "files", "FILES"})
        EXPECT_EQ(readAll(q(section)).size(), 2u) << section;
    // A pass over another section right after reads that section's lines.
    const auto other = readAll(q("Other"));
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].DestName, q("O"));
    FileRecord r;
    ASSERT_TRUE(ParseFileLine(q("Files"), 10, r)); // a line read outside a pass
    EXPECT_EQ(r.DestName, q("J"));
}

TEST(SetupListFields, NextListFieldReadsPlainAndQuotedFields) {
    struct Case {
        const char* line;
        qsizetype from;
        const char* field;
        bool failed;
        qsizetype next;
    };
    // The last number is where reading stops, on the comma itself or at the end of the text. In
    // the first row two blanks, abc and one blank take places 0 to 5, so the position is 6, and
    // stepping over the comma is left to the caller. Blanks inside quotes are trimmed as well.
    const Case cases[] = {
        {"  abc ,x", 0, "abc", false, 6},
        {"abc", 0, "abc", false, 3},
        {"\"a,b\"  ,x", 0, "a,b", false, 7},
        {"\" a \"", 0, "a", false, 5},
        {"\"a", 0, "", true, 0},
        {"\"a\"b,", 0, "", true, 0},
        {" ,x", 0, "", true, 1},
        {"\"\",x", 0, "", true, 2},
        {"x,", 2, "", true, 2},
        {"x,", 5, "", true, 2}, // past the end: nothing to read
    };
    for (const Case& k : cases) {
        qsizetype pos = k.from;
        bool failed = false;
        const QString field = NextListField(q(k.line), pos, failed);
        EXPECT_EQ(failed, k.failed) << k.line;
        // After a failure neither the field nor the position is checked, so a caller should not
        // build on them.
        if (!k.failed) {
            EXPECT_EQ(field, q(k.field)) << k.line;
            EXPECT_EQ(pos, k.next) << k.line;
        }
    }
}

TEST(SetupListFields, DatesAndVersions) {
    EXPECT_EQ(ParseListDate(q("1/1/96")).date(), QDate(1996, 1, 1));
    EXPECT_EQ(ParseListDate(q("12/31/2001")).date(), QDate(2001, 12, 31));
    // The conversion by itself accepts month 13 of 1996 and makes it January 1997. Refusing such a
    // date is the task of IsListDate, which has to be asked first.
    EXPECT_EQ(ParseListDate(q("13/1/96")).date(), QDate(1997, 1, 1)); // months carry over
    EXPECT_THROW(ParseListDate(q("1-1-96")), vb::RuntimeError);
    EXPECT_TRUE(IsListDate(q(" 2/29/96 ")));
    // 1997 is no leap year, while 29 February 1996 above is a real date.
    EXPECT_FALSE(IsListDate(q("2/29/97")));
    EXPECT_FALSE(IsListDate(q("1/1")));
    EXPECT_FALSE(IsListDate(q("a/1/96")));

    struct Case {
        const char* text;
        int major, minor, build, revision;
    };
    const Case cases[] = {
        {"1", 1, 0, 0, 0},         {"1.2", 1, 2, 0, 0},     {"1.2.3", 1, 2, 3, 0},
        {"1.2.3.4.5", 1, 2, 3, 4}, {"7.99999", 0, 0, 0, 0}, // a part that is no Integer
        {"", 0, 0, 0, 0},          {"&H10.2", 16, 2, 0, 0}, {"1.1e400", 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        win::VS_FIXEDFILEINFO v;
        // The parts start at 9, so a 0 in the result shows that ParseVersionText wrote it and did
        // not just leave the field alone.
        SetVersion(v, 9, 9, 9, 9);
        // One part that cannot be read makes the whole version 0, not that part alone: "7.99999"
        // loses its 7 too. A part may be hexadecimal, so "&H10.2" gives 16 and 2.
        ParseVersionText(q(k.text), v);
        EXPECT_EQ(VersionMajor(v), k.major) << k.text;
        EXPECT_EQ(VersionMinor(v), k.minor) << k.text;
        EXPECT_EQ(VersionBuild(v), k.build) << k.text;
        EXPECT_EQ(VersionRevision(v), k.revision) << k.text;
    }
}

// A line's size is read as Val reads it; one below 0 or beyond 64 bits breaks the line.
TEST(SetupListFields, SizesAreReadAsValReadsThem) {
    const ListLineRules rules{[](QStringView dir) { return q("C:\\") + dir.toString(); }};
    const struct {
        const char* size;
        bool valid;
        std::int64_t bytes;
    } cases[] = {
        {"12345", true, 12345},
        {" 1 2 ", true, 12},
        {"+7", true, 7},
        {"1e3", true, 1000},
        {"1d3", true, 1000},
        {"12.5", true, 12}, // rounded half to even
        {"13.5", true, 14},
        {"", true, 0},
        {"x", true, 0},
        {"-0", true, 0},
        {"9007199254740993", true, 9007199254740992},
        {"9.1e18", true, 9100000000000000000},
        {"-1", false, 0},
        {"9.2e18", false, 0},
        {"99999999999999999999", false, 0},
        {"&H400", true, 1024},
        {"&HFFFF", false, 0}, // -1, as the language reads it
        {"1e400", false, 0},  // too large to read at all
        {"&H100000000", false, 0},
    };
    // Blanks between digits are skipped, so " 1 2 " is 12, and text without a leading number
    // counts as 0, as does an empty field. The size passes through a floating-point number with 53
    // bits of precision: 9007199254740993 is one more than 2 to the power 53 and comes out as
    // 9007199254740992.
    for (const auto& k : cases) {
        // The size is tried as the last field and with a version after it, since it may end at the
        // end of the line or at a comma.
        for (const char* rest : {"", ",1.2"}) {
            const QString line = q("1,,A,A,D,,,1/1/96,") + q(k.size) + q(rest);
            FileRecord r;
            QString chain;
            EXPECT_EQ(ParseFileLineText(line, r, chain, rules), k.valid) << line.toStdString();
            if (k.valid) {
                EXPECT_EQ(r.FileSize, k.bytes) << line.toStdString();
            }
        }
    }
}

// A file line's date is checked and read in one pass: it must agree with the check and the
// conversion taken one after the other.
TEST(SetupListFields, ADateIsCheckedAndReadInOneReading) {
    const struct {
        const char* text;
        bool isDate;
        QDate date;
    } cases[] = {
        {"1/1/96", true, {1996, 1, 1}},
        {" 12 / 31 / 2001 ", true, {2001, 12, 31}},
        {"\t2/29/96\t", true, {1996, 2, 29}},
        {"0001/0002/0096", true, {1996, 1, 2}}, // four digits at most, leading zeros too
        {"1/1/0", true, {1900, 1, 1}},          // a year below 100 is in the 1900s
        {"1/1/99", true, {1999, 1, 1}},
        {"1/1/100", true, {100, 1, 1}},
        {"12/31/9999", true, {9999, 12, 31}},
        // Before the digits only the blanks the conversion skips: it would read 0 and the
        // month would carry back.
        {"\r1/1/96", false, {}},
        {"1/\v1/96", false, {}},
        {"1/1/\u00a096", false, {}},
        {" \n1/1/96", true, {1996, 1, 1}},
        {"1/1/96\r", true, {1996, 1, 1}},
        {"2/29/97", false, {}},
        {"13/1/96", false, {}},
        {"0/1/96", false, {}},
        {"1/0/96", false, {}},
        {"1/1", false, {}},
        {"1/1/96/1", false, {}},
        {"1//96", false, {}},
        {"/1/96", false, {}},
        {"1/1/10000", false, {}},
        {"01/01/00096", false, {}},
        {"1 2/1/96", false, {}},
        {"+1/1/96", false, {}},
        {"1.0/1/96", false, {}},
        {"a/1/96", false, {}},
        {"", false, {}},
        {" ", false, {}},
    };
    // A year below 100 has 1900 added, so 1/1/0 is in 1900, while 1/1/100 is in the year 100
    // itself. Blanks are allowed around a number but not within it, which refuses "1 2/1/96".
    for (const auto& k : cases) {
        const QString text = q(k.text);
        QDateTime read;
        EXPECT_EQ(ReadListDate(text, read), k.isDate) << k.text;
        EXPECT_EQ(IsListDate(text), k.isDate) << k.text;
        // The conversion is compared for real dates only: on its own it would carry 13/1/96 into
        // 1997, where the check says no.
        if (k.isDate) {
            EXPECT_EQ(read.date(), k.date) << k.text;
            EXPECT_EQ(read.time(), QTime(0, 0)) << k.text;
            EXPECT_EQ(ParseListDate(text), read) << k.text;
        }
    }
    // The conversion alone reads 0 for the month and carries below the year 100; the test
    // refuses the text first, so a line never reaches that error.
    QDateTime read;
    EXPECT_FALSE(ReadListDate(q("\v1/1/100"), read));
    EXPECT_THROW(ParseListDate(q("\v1/1/100")), vb::RuntimeError);
}

TEST_F(SetupList, DirectoryMacrosExpandAtTheStartOnly) {
    struct Case {
        const char* field;
        const char* expanded;
    };
    const Case cases[] = {
        {"$(AppPath)\\SUB", "C:\\KV\\SUB"},
        {"$(apppath)SUB", "C:\\KV\\SUB"},
        {"SUB", "C:\\KV\\SUB"},
        {"", "C:\\KV\\"},
        {"\\ROOTED", "\\ROOTED"},
        {"D:\\X", "D:\\X"},
        {"$(WinPath)", "C:\\WINDOWS\\"},
        {"$(WinSysPath)\\X", "C:\\WINDOWS\\SYSTEM\\X"},
        {"$(WinSysPathSysFile)", "C:\\WINDOWS\\SYSTEM\\"},
        {"$(Unknown)\\X", "C:\\KV\\$(Unknown)\\X"}, // not a macro: a relative directory
        {"X$(WinPath)", "C:\\KV\\X$(WinPath)"},
        {"$(ProgramFiles)Kestrova", "C:\\Kestrova"}, // no registry value: the first fixed drive
        {"$(CommonFiles)", "C:\\WINDOWS\\"},
        {"$(CommonFilesSys)", "C:\\WINDOWS\\SYSTEM\\"},
    };
    // A known macro at the start gives the base; text with neither a root nor a drive goes below
    // DestDir. DestDir ends with a backslash, yet "$(AppPath)\SUB" gets no second one, and
    // "$(apppath)SUB" needs none of its own.
    for (const Case& k : cases)
        EXPECT_EQ(ExpandDirMacros(q(k.field)), q(k.expanded)) << k.field;

    DestDir.clear();
    // With no destination known the result is a question mark, which no Windows file name can
    // hold, so it cannot be taken for a real folder.
    EXPECT_EQ(ExpandDirMacros(q("$(AppPath)\\SUB")), q("?"));

    win::HKEY key = 0;
    // The registry values come after the table, because its ProgramFiles and CommonFiles rows
    // expect that none exist yet.
    ASSERT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE,
                                 q("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), &key),
              0);
    // One value ends without a backslash and the other with one; both must join cleanly with what
    // follows. The sizes passed do not count a closing NUL, so the reader cannot rely on finding
    // one.
    const QByteArray pf("C:\\Program Files");
    const QByteArray cf("C:\\Program Files\\Common Files\\");
    win::RegSetValueExA(key, q("ProgramFilesDir"), win::REG_SZ, pf, pf.size());
    win::RegSetValueExA(key, q("CommonFilesDir"), win::REG_SZ, cf, cf.size());
    win::RegCloseKey(key);
    EXPECT_EQ(ExpandDirMacros(q("$(ProgramFiles)\\Kestrova")), q("C:\\Program Files\\Kestrova"));
    EXPECT_EQ(ExpandDirMacros(q("$(CommonFilesSys)")),
              q("C:\\Program Files\\Common Files\\System\\"));
    // No engine folder has been recorded here, so the path is built from CommonFilesDir. The next
    // test has the new shell switched off and gets a folder below C:\WINDOWS instead.
    EXPECT_EQ(ExpandDirMacros(q("$(MSDAOPath)")),
              q("C:\\Program Files\\Common Files\\Microsoft Shared\\DAO\\"));
}

TEST_F(SetupList, TheDatabaseEngineFolderIsRecordedOnce) {
    writeFile(machine.root() + q("/machine.ini"), "[Platform]\nFamily=NT\nNewShell=0\n");
    // This first call also writes the registry entry. The key is opened below, not created, so the
    // test fails if the call left none.
    EXPECT_EQ(DaoLibraryPath(), q("C:\\WINDOWS\\MSAPPS\\DAO\\"));
    win::HKEY key = 0;
    ASSERT_EQ(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, q("SOFTWARE\\Microsoft\\Shared Tools\\DAO"),
                               &key),
              0);
    QString path;
    EXPECT_TRUE(common::QueryTextValue(key, q("Path"), path));
    win::RegCloseKey(key);
    // The entry holds the full path of the library file, while the function returns its folder
    // with the closing backslash.
    EXPECT_EQ(common::CutAtNul(path), q("C:\\WINDOWS\\MSAPPS\\DAO\\DAO3032.DLL"));
    // Now known: its folder is used, wherever the registry says it is.
    ASSERT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE,
                                 q("SOFTWARE\\Microsoft\\Shared Tools\\DAO"), &key),
              0);
    const QByteArray other("D:\\DAO\\DAO350.DLL");
    win::RegSetValueExA(key, q("Path"), win::REG_SZ, other, other.size());
    win::RegCloseKey(key);
    // The file name is cut off and the rest returned as it stands, although D: plays no other part
    // in this test; the default from the first call is not used again.
    EXPECT_EQ(DaoLibraryPath(), q("D:\\DAO\\"));
    EXPECT_TRUE(machine.boxes.empty());
}

} // namespace
