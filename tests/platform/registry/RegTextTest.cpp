/*
 * Checks the registry text layer in memory: values go into a Hive, come out as REGEDIT4 text and
 * are parsed back. Two readers are covered: parse turns text into a Document of sections, deletion
 * marks included, while parseHive reads the text of one root into a Hive. Text values are held
 * here as bytes without a closing NUL. Key paths are relative to the root, whose name serialize
 * and parseHive take as a separate argument.
 */
#include "platform/registry/RegText.h"

#include <gtest/gtest.h>
#include <QStringEncoder>

namespace rt = win::regtext;

namespace {

const QString user = QStringLiteral("HKEY_CURRENT_USER");

// The data bytes go in as given, so a caller can pass text that is not valid UTF-8; the name is
// decoded as UTF-8.
rt::Value text(const char* name, const QByteArray& data) {
    return {QString::fromUtf8(name), rt::typeSz, data};
}

TEST(RegText, HiveRoundTripsEveryTypeAsReadableRegedit4) {
    rt::Hive hive;
    const QString key = QStringLiteral("Software\\Ortolan\\Kestrova");
    hive.setValue(key, text("DataFile", "C:\\Program Files\\Kestrova\\\"my\" data.qdb"));
    hive.setValue(key, text("", "default"));
    hive.setValue(key, text("Motto", "Caf\xc3\xa9 \xe2\x82\xac\tok"));
    hive.setValue(key, text("Two lines", "first\r\nsecond"));
    // A lone e9 byte is not valid UTF-8. Read back from between quotes it would become c3 a9, as
    // the last test shows, so the round trip needs another written form for it.
    hive.setValue(key, text("Latin-1", "caf\xe9"));
    // Dwords are stored low byte first: 0a 00 00 00 is 10 and is written as dword:0000000a. The
    // explicit length keeps the zero bytes, which would otherwise end the literal.
    hive.setValue(key, {QStringLiteral("Count"), rt::typeDword, QByteArray("\x0a\0\0\0", 4)});
    hive.setValue(key, {QStringLiteral("Max"), rt::typeDword, QByteArray("\xff\xff\xff\xff", 4)});
    hive.setValue(key, {QStringLiteral("Window"), rt::typeBinary, QByteArray("\x01\x02\xff", 3)});
    hive.setValue(key, {QStringLiteral("Empty"), rt::typeBinary, QByteArray()});
    hive.setValue(key, {QStringLiteral("Long"), rt::typeBinary, QByteArray(100, '\x5a')});
    hive.setValue(key, {QStringLiteral("Multi"), 7, QByteArray("a\0b\0\0", 5)});
    // A key without values must still get its own section line, or it would be lost on the way
    // back.
    hive.create(QStringLiteral("Software\\Ortolan\\Kestrova\\Empty Key"));

    const QByteArray out = rt::serialize(hive, user);
    EXPECT_TRUE(out.startsWith("REGEDIT4\n\n"));
    // The leading newline in most of these strings ties the match to the start of a line, and the
    // trailing one proves that nothing follows the value.
    for (const char* line :
         {"[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova]\n",
          "\n\"DataFile\"=\"C:\\\\Program Files\\\\Kestrova\\\\\\\"my\\\" data.qdb\"\n",
          "\n@=\"default\"\n", "\n\"Count\"=dword:0000000a\n", "\n\"Max\"=dword:ffffffff\n",
          "\n\"Window\"=hex:01,02,ff\n", "\n\"Empty\"=hex:\n",
          "\n\"Multi\"=hex(7):61,00,62,00,00\n", "\n\"Motto\"=\"Caf\xc3\xa9 \xe2\x82\xac\tok\"\n",
          "\n[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova\\Empty Key]\n"})
        EXPECT_TRUE(out.contains(line)) << line << "\n---\n" << out.constData();
    // A line break cannot stand inside a quoted value, since an entry ends with its line, so this
    // text falls back to hex bytes with its type number, 1, in the brackets.
    EXPECT_TRUE(out.contains("\"Two lines\"=hex(1):")) << out.constData();

    rt::Hive back;
    QString error;
    ASSERT_TRUE(rt::parseHive(out, user, &back, &error)) << error.toStdString();
    EXPECT_TRUE(back == hive);
    // Writing the parsed hive again gives the same bytes, so the order of keys and values survives
    // as well as their content.
    EXPECT_EQ(rt::serialize(back, user), out);
}

TEST(RegText, NamesMatchWithoutCaseAndKeepTheirSpelling) {
    rt::Hive hive;
    hive.create(QStringLiteral("Software\\Ortolan"));
    hive.setValue(QStringLiteral("SOFTWARE\\ortolan\\Kestrova"), text("LastUser", "ann"));
    hive.setValue(QStringLiteral("software\\ORTOLAN\\kestrova"), text("lastuser", "bob"));

    const rt::Key* key = hive.find(QStringLiteral("software\\ortolan\\KESTROVA\\"));
    ASSERT_NE(key, nullptr);
    // The part of the path that existed keeps its first spelling, Software\Ortolan; the new last
    // part takes the spelling of the call that created it. The trailing backslash in the lookup is
    // ignored.
    EXPECT_EQ(key->path, QStringLiteral("Software\\Ortolan\\Kestrova"));
    ASSERT_EQ(key->values.size(), 1);
    EXPECT_EQ(key->values[0].name, QStringLiteral("LastUser"));
    EXPECT_EQ(key->values[0].data, QByteArray("bob"));
}

TEST(RegText, PathsAreCleanedAndMatchWithoutCaseBeyondAscii) {
    // Leading, trailing and doubled backslashes vanish. A lone backslash gives the empty path,
    // which is the root itself.
    const struct {
        const char* path;
        const char* clean;
    } cases[] = {
        {"", ""},     {"A", "A"},         {"A\\B", "A\\B"},           {"\\A", "A"},
        {"A\\", "A"}, {"A\\\\B", "A\\B"}, {"\\\\A\\\\B\\\\", "A\\B"}, {"\\", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::normalizePath(QString::fromUtf8(c.path)), QString::fromUtf8(c.clean))
            << c.path;

    rt::Hive hive;
    hive.setValue(QStringLiteral("Software\\\u00c4rger\\Kestrova"), text("Note", "x"));
    const rt::Key* key = hive.find(QStringLiteral("SOFTWARE\\\u00e4RGER\\kestrova"));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->path, QStringLiteral("Software\\\u00c4rger\\Kestrova"));
    // Case is folded but accents are not: A and Ä remain different letters.
    EXPECT_EQ(hive.find(QStringLiteral("Software\\Arger\\Kestrova")), nullptr);
}

TEST(RegText, RemovingAKeyRemovesItsSubtreeOnly) {
    rt::Hive hive;
    // Kestrova2 and Kestrova Tools share the start of the removed name but not its path. In plain
    // character order a space and a digit come before a backslash, so such names can sort between
    // a key and its children; a removal has to test for the separator.
    for (const char* path : {"Software\\Kestrova\\Sessions\\2024", "Software\\Kestrova\\Options",
                             "Software\\Kestrova2", "Software\\Kestrova Tools", "Software\\Other"})
        hive.create(QString::fromUtf8(path));
    EXPECT_TRUE(hive.remove(QStringLiteral("software\\KESTROVA")));
    QStringList left;
    for (const rt::Key* k : hive.keys())
        left << k->path;
    // Software was never created by name: it came into being as a parent and stays. The empty path
    // is the root key, which is listed too.
    EXPECT_EQ(left, (QStringList{QString(), QStringLiteral("Software"),
                                 QStringLiteral("Software\\Kestrova Tools"),
                                 QStringLiteral("Software\\Kestrova2"),
                                 QStringLiteral("Software\\Other")}));
    EXPECT_FALSE(hive.remove(QStringLiteral("Software\\Kestrova")));
}

TEST(RegText, RejectsTextThatIsNotARegFile) {
    // Each text breaks one rule: header, root, brackets, quotes, or the digits of a dword or hex
    // list. A dword takes at most eight digits, so 123456789 is refused and not cut short.
    const char* cases[] = {
        "",
        "hello\n",
        "REGEDIT4\n\"Orphan\"=\"value\"\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software\n",
        "REGEDIT4\n[Software\\Kestrova]\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"A\"=\"unterminated\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"A\"=\"x\" trailing\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"A\" \"x\"\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\nA=\"x\"\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"A\"=dword:123456789\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"A\"=dword:\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"A\"=dword:12g4\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"A\"=hex:01,2g\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"A\"=hex:01,,02\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"A\"=hex:123\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"A\"=hex(zz):01\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"A\"=text\n",
    };
    for (const char* text : cases) {
        rt::Document doc;
        QString error;
        EXPECT_FALSE(rt::parse(QByteArray(text), &doc, &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
    rt::Hive hive;
    QString error;
    // This text is well formed, but its section belongs to another root than the one asked for.
    EXPECT_FALSE(rt::parseHive("REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n", user, &hive, &error));
    // An empty file counts as an empty hive here, although parse refuses the same input.
    EXPECT_TRUE(rt::parseHive("", user, &hive, &error));
    EXPECT_TRUE(rt::parseHive("REGEDIT4\n", user, &hive, &error));
}

TEST(RegText, ReadsExportedFilesOfBothVersions) {
    const QString v5 = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "; exported\r\n"
        "[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova]\r\n"
        "\"Name\"=hex(1):4b,00,c9,00,00,00\r\n"
        "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,\\\r\n"
        "  15,16,17\r\n"
        "\"Gone\"=-\r\n"
        "\"Spaced\" = dword:0000002A\r\n"
        "[-HKEY_CURRENT_USER\\Software\\Old]\r\n");
    // The encoder writes no byte order mark by default, so the mark for little-endian UTF-16 is
    // put in front by hand.
    QByteArray utf16("\xff\xfe");
    utf16 += QStringEncoder(QStringEncoder::Utf16LE)(v5);
    rt::Document doc;
    QString error;
    ASSERT_TRUE(rt::parse(utf16, &doc, &error)) << error.toStdString();
    ASSERT_EQ(doc.sections.size(), 2);
    const rt::Section& s = doc.sections[0];
    EXPECT_EQ(s.root, user);
    EXPECT_EQ(s.path, QStringLiteral("Software\\Ortolan\\Kestrova"));
    ASSERT_EQ(s.values.size(), 4);
    // Text given as hex in a version 5 file is UTF-16: 4b,00 is K, c9,00 is É, and 00,00 is the
    // end mark. It arrives as UTF-8 with the end mark dropped.
    EXPECT_EQ(s.values[0].value, text("Name", "K\xc3\x89"));
    // The backslash joins two lines: 21 bytes, 00 to 14, on the first and 3 on the second make 24.
    EXPECT_EQ(s.values[1].value.data.size(), 24);
    EXPECT_EQ(s.values[1].value.data.at(23), '\x17');
    EXPECT_TRUE(s.values[2].remove);
    EXPECT_EQ(s.values[3].value.data, QByteArray("\x2a\0\0\0", 4));
    EXPECT_TRUE(doc.sections[1].removeKey);
    EXPECT_EQ(doc.sections[1].path, QStringLiteral("Software\\Old"));

    // An ANSI file from an older machine keeps its accented letters.
    ASSERT_TRUE(rt::parse("REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=\"caf\xe9\"\n", &doc, &error));
    EXPECT_EQ(doc.sections[0].values[0].value.data, QByteArray("caf\xc3\xa9"));
}

} // namespace
