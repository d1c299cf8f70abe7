/*
 * Checks how a file's version is found and how two versions are compared. A version comes either
 * from a record at the end of the file or from a Version line in a text file, and both fill the
 * same structure. Small helpers turn four plain numbers into that structure and back, so that the
 * tables can be written in numbers.
 */
#include "setup/VersionRules.h"
#include "platform/machine/Machine.h"
#include "platform/version/FileVersion.h"
#include "setup/SetupListLine.h"
#include "tests/setup/SetupFixture.h"

using kvtest::q;
using namespace kvsetup;

namespace {

win::VS_FIXEDFILEINFO version(int major, int minor, int build, int revision) {
    win::VS_FIXEDFILEINFO v;
    SetVersion(v, major, minor, build, revision);
    return v;
}

// The defaulted comparison lets one EXPECT_EQ check all four numbers.
struct Parts {
    int major, minor, build, revision;
    bool operator==(const Parts&) const = default;
};
Parts partsOf(const win::VS_FIXEDFILEINFO& v) {
    return {VersionMajor(v), VersionMinor(v), VersionBuild(v), VersionRevision(v)};
}

using VersionRules = kvtest::SetupTest;

TEST_F(VersionRules, AFileCarriesItsVersionRecordAtItsEnd) {
    const QString lib = c + q("/KV/LIB.DLL");
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // the E of ELF would become part of it.
    writeFile(lib, "\x7f"
                   "ELF and the rest of a library");
    win::VS_FIXEDFILEINFO v;
    EXPECT_FALSE(GetVersionRecord(q("C:\\KV\\LIB.DLL"), v)); // none yet
    ASSERT_TRUE(win::WriteFileVersion(lib, version(2, 0, 1, 7)));
    ASSERT_TRUE(GetVersionRecord(q("c:\\kv\\lib.dll"), v));
    EXPECT_EQ(partsOf(v), (Parts{2, 0, 1, 7}));
    EXPECT_EQ(v.dwSignature, win::VS_FFI_SIGNATURE);
    // Stamping again replaces the record; the file's own bytes stay.
    const qint64 size = QFileInfo(lib).size();
    ASSERT_TRUE(win::WriteFileVersion(lib, version(3, 1, 0, 0)));
    EXPECT_EQ(QFileInfo(lib).size(), size);
    ASSERT_TRUE(GetVersionRecord(q("C:\\KV\\LIB.DLL"), v));
    EXPECT_EQ(partsOf(v), (Parts{3, 1, 0, 0}));
    EXPECT_TRUE(kvtest::readAll(lib).startsWith("\x7f"
                                                "ELF and the rest of a library"));
    // A trailer whose signature is wrong is no version.
    QByteArray bytes = kvtest::readAll(lib);
    // Counted from the end, because that is where the record lies whatever the length of the file
    // in front of it.
    bytes[bytes.size() - 60] = 'x';
    writeFile(lib, bytes);
    EXPECT_FALSE(GetVersionRecord(q("C:\\KV\\LIB.DLL"), v));
    EXPECT_FALSE(GetVersionRecord(q("C:\\KV\\MISSING.DLL"), v));
}

TEST_F(VersionRules, OurOwnProgramCarriesTheProductVersion) {
    win::VS_FIXEDFILEINFO v;
    // The program lies at a host path, and GetVersionRecord is given Windows paths, so it is
    // converted first.
    const QString setup = win::machine::toWindowsPath(q(KV_BIN_DIR "/KVSetup"));
    ASSERT_TRUE(GetVersionRecord(setup, v)) << setup.toStdString();
    EXPECT_EQ(partsOf(v), (Parts{2, 0, 0, 0}));
}

TEST_F(VersionRules, AVersionLineDropsTheFourthNumber) {
    struct Case {
        const char* text;
        bool found;
        Parts parts;
    };
    const Case cases[] = {
        {"[Remote]\nVersion=1.2.3\nVersion=9\n", true, {1, 2, 0, 3}},
        {"Version=1.2.3.4\n", true, {1, 2, 0, 3}},
        {"Version=5\n", true, {5, 0, 0, 0}},
        {" Version=5\nversion=6\n", false, {NoVersionMajor, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        writeFile(c + q("/KV/R.VBR"), k.text);
        win::VS_FIXEDFILEINFO v = version(9, 9, 9, 9);
        EXPECT_EQ(GetVersionRecord(q("C:\\KV\\R.VBR"), v, true), k.found) << k.text;
        EXPECT_EQ(partsOf(v), k.parts) << k.text;
    }
    win::VS_FIXEDFILEINFO v;
    EXPECT_FALSE(ReadVersionLine(q("C:\\KV\\NONE.VBR"), v));
}

TEST(VersionOrder, TheFirstDifferingPartDecides) {
    struct Case {
        Parts a, b;
        bool newer;
    };
    const Case cases[] = {
        {{2, 0, 0, 0}, {2, 0, 0, 0}, false}, // the list's "2.0" against a target 2.0.0.0
        {{2, 0, 0, 1}, {2, 0, 0, 0}, true},  {{1, 9, 9, 9}, {2, 0, 0, 0}, false},
        {{2, 1, 0, 0}, {2, 0, 9, 9}, true},  {{2, 0, 1, 0}, {2, 0, 0, 65535}, true},
        {{2, 0, 0, 0}, {2, 0, 0, 1}, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(IsNewerVersion(version(k.a.major, k.a.minor, k.a.build, k.a.revision),
                                 version(k.b.major, k.b.minor, k.b.build, k.b.revision)),
                  k.newer);
}

} // namespace
