#include "platform/machine/Machine.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace m = win::machine;

namespace {

using kvtest::q;

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

using Sections = QHash<QString, QHash<QString, QString>>;

// The machine's own files and the setup list are read by one reader: sections and keys in
// lower case, values trimmed, the first of repeated keys winning, whatever the line ends.
TEST(MachineIniFiles, AreReadByTheRulesOfTheProfileReader) {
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
    EXPECT_EQ(m::readIniFile(dir.path() + q("/missing.ini")), Sections()) << "a missing file";
}

} // namespace
