/*
 * Runs the ini reader and the kept file on real files in a temporary folder. The first test writes
 * one text after another to the same path and compares the whole parsed result. The second keeps
 * one object through a chain of changes, each starting from the file the last one left, and checks
 * both the value served and whether the version number moved.
 */
#include "platform/machine/Machine.h"
#include "tests/support/TestMachine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <string_view>
#include <sys/stat.h>

namespace m = win::machine;

namespace {

using kvtest::q;

// WriteOnly empties an existing file, and the QFile closes on leaving scope, so the whole text is
// in the file on return. A failed ASSERT ends only this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

using Sections = QHash<QString, QHash<QString, QString>>;

// The machine's own files and the setup list are read by one reader: sections and keys in
// lower case, values trimmed, the first of repeated keys winning, whatever the line ends.
TEST(MachineIniFiles, AreReadByTheRulesOfTheProfileReader) {
    // The UTF-16 text is 8 units, hence 16 bytes, laid out in the host's order, which must be
    // little-endian to agree with the mark FF FE. The text with a NUL needs its explicit length,
    // and its literal is split because the "b" would otherwise be read as part of the hex escape.
    const struct {
        const char* name;
        QByteArray text;
        Sections read;
    } cases[] = {
        {"sections and keys in lower case, names and values trimmed",
         " [ Files ] \nFile1 = a , b \nKEY=x\n",
         {{q("files"), {{q("file1"), q("a , b")}, {q("key"), q("x")}}}}},
        {"the first of repeated keys wins, in a section met twice",
         "[S]\nk=1\n[T]\nk=2\n[s]\nK=3\nj=4\n",
         {{q("s"), {{q("k"), q("1")}, {q("j"), q("4")}}}, {q("t"), {{q("k"), q("2")}}}}},
        {"comments, blank lines and lines without a key are passed over",
         "; note\n# note\n\n[S]\n=v\nnothing\n  ;k=1\nk=a=b\n",
         {{q("s"), {{q("k"), q("a=b")}}}}},
        {"keys before the first section, and a section without keys",
         "k=1\n[Empty]\n",
         {{QString(), {{q("k"), q("1")}}}, {q("empty"), {}}}},
        {"line ends of either system, the last line without one; a carriage return alone is "
         "dropped",
         "[S]\r\na=1\r\nb=2\rc=3\nd=4",
         {{q("s"), {{q("a"), q("1")}, {q("b"), q("2c=3")}, {q("d"), q("4")}}}}},
        {"a byte-order mark and text beyond ASCII",
         "\xEF\xBB\xBF[S]\nk=\xC3\xA9t\xC3\xA9\n",
         {{q("s"), {{q("k"), q("été")}}}}},
        {"text in UTF-16, told by its byte-order mark",
         QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(u"[S]\nk=v\n"), 16),
         {{q("s"), {{q("k"), q("v")}}}}},
        {"bytes that are no UTF-8, and a NUL, kept in the value",
         QByteArray("[S]\nk=a\xFF"
                    "b\0c\n",
                    11),
         {{q("s"), {{q("k"), QString::fromUtf16(u"a\uFFFDb\0c", 5)}}}}},
        {"an empty file", "", {}},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + q("/test.ini");
    for (const auto& k : cases) {
        writeFile(path, k.text);
        EXPECT_EQ(m::readIniFile(path), k.read) << k.name;
    }
    // A missing file gives the same result as an empty one, so the result alone does not tell them
    // apart.
    EXPECT_EQ(m::readIniFile(dir.path() + q("/missing.ini")), Sections()) << "a missing file";
}

// A kept file is read again whenever its look cannot prove it unchanged, as just after any
// write; its lines are taken apart again only when its text changed.
TEST(MachineIniFiles, AKeptFileFollowsEveryChangeAndReadsItsLinesOnlyWhenTheyChanged) {
    QTemporaryDir dir;
    const QString path = dir.path() + q("/kept.ini");
    const QByteArray path8 = QFile::encodeName(path);
    m::KeptIniFile kept;
    const auto value = [&] { return kept.current(path).value(q("s")).value(q("k"), q("(none)")); };
    const struct {
        const char* change;
        QByteArray text; // empty: the file is removed
        bool oldTime;    // the file's modification time put back as it was before the change
        const char* value;
        bool readAgain;
    } steps[] = {
        {"first reading", "[S]\nk=1\n", false, "1", true},
        {"no change", "[S]\nk=1\n", false, "1", false},
        {"the same text written again", "[S]\nk=1\n", false, "1", false},
        {"another text of the same size", "[S]\nk=2\n", false, "2", true},
        {"and its old time put back", "[S]\nk=3\n", true, "3", true},
        {"removed", "", false, "(none)", true},
        {"made again", "[S]\nk=4\n", false, "4", true},
    };
    for (const auto& step : steps) {
        // The times are taken before the change, as a write would overwrite the ones to be put
        // back.
        struct stat before {};
        ::stat(path8.constData(), &before);
        if (step.text.isEmpty()) {
            QFile::remove(path);
        } else if (std::string_view(step.change) != "no change") {
            writeFile(path, step.text);
        }
        // With size and modification time both as before (8 bytes, "k=2" to "k=3"), those two
        // cannot show the change. The change time still moves on, since utimensat cannot set it.
        if (step.oldTime) {
            const timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, path8.constData(), times, 0), 0);
        }
        // The version must be taken before value(), which is what makes the kept file look at the
        // disk.
        const std::uint64_t version = kept.version();
        EXPECT_EQ(value(), q(step.value)) << step.change;
        EXPECT_EQ(kept.version() != version, step.readAgain) << step.change;
        EXPECT_TRUE(kept.holds(path));
    }
}

} // namespace
